/*
 * Checks the easing functions by their end points, by known values in between and by how far they
 * leave the range 0 to 1, then checks keyframed curves. The named eases go through ease::Evaluate,
 * which is called with plain progress values. EaseCurve is tested apart from them, as it
 * interpolates between keys with slopes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The list is written out by hand: an ease added to the enum gets the end point check only once it
// is listed here.
constexpr Ease kNamed[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

}  // namespace

TEST(Ease, EveryNamedEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : kNamed) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_NEAR(ease::Evaluate(e, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(ease::Evaluate(e, 1.0f), 1.0f, 1e-5f);
  }
}

TEST(Ease, ValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The expected values follow from the formulas. InOutQuad is 2t² in its first half, so 0.25
  // gives 0.125, and mirrors that in the second, so 0.75 gives 1 - 0.125 = 0.875. The In and Out
  // forms mirror each other too: InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InBack is 1 -
  // 1.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first touch of the floor
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(ease::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, BackAndElasticOvershootOthersStayInRange) {
  // Returns the lowest and highest of 1001 evenly spaced samples. Both start from the normal
  // range, so a low below 0 or a high above 1 means the ease really left it.
  auto range = [](Ease e) {
    float lo = 0, hi = 1;
    for (int i = 0; i <= 1000; ++i) {
      float v = ease::Evaluate(e, i / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(range(Ease::OutBack).second, 1.05f);
  EXPECT_LT(range(Ease::InBack).first, -0.05f);
  auto elastic = range(Ease::InOutElastic);
  EXPECT_LT(elastic.first, -0.05f);
  EXPECT_GT(elastic.second, 1.05f);
  for (Ease e : {Ease::OutQuad, Ease::InOutCubic, Ease::OutCirc, Ease::OutBounce, Ease::InQuart}) {
    auto r = range(e);
    EXPECT_GE(r.first, 0.0f) << EaseName(e);
    // The small allowance is for float rounding near 1, not for overshoot.
    EXPECT_LE(r.second, 1.0f + 1e-6f) << EaseName(e);
  }
}

TEST(EaseCurve, KeyframesWithSlopes) {
  EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.4f), 0.4f);  // empty: linear
  EXPECT_NEAR(EaseCurve::Linear().Evaluate(0.4f), 0.4f, 1e-6f);

  EaseCurve flat = EaseCurve::EaseInOut(0, 0, 1, 1);  // smoothstep
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
  // Smoothstep is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625, well below the 0.25 of a straight line.
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_FLOAT_EQ(flat.Evaluate(-1.0f), 0.0f);  // held before the first key
  EXPECT_FLOAT_EQ(flat.Evaluate(2.0f), 1.0f);   // and after the last

  // Keys given out of order; the curve passes through every key.
  EaseCurve overshoot({{1, 1, 0, 0}, {0, 0, 0, 3}, {0.7f, 1.2f, 0, 0}});
  EXPECT_FLOAT_EQ(overshoot.Evaluate(0.7f), 1.2f);
  EXPECT_FLOAT_EQ(overshoot.Evaluate(1.0f), 1.0f);
  // Halfway between the keys at 0.7 and 1, both flat, the curve is near the mean of 1.2 and 1,
  // about 1.1. Values above 1 are kept, not clamped.
  EXPECT_GT(overshoot.Evaluate(0.85f), 1.0f);

  // Only times and values are given here, so the slopes are worked out from the keys. The checks
  // below make sure that those slopes neither dip under the first key nor rise over the second.
  EaseCurve smooth = EaseCurve::Smooth({{0, 0}, {0.5f, 0.8f}, {1, 1}});
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.8f, 1e-6f);
  EXPECT_GT(smooth.Evaluate(0.25f), 0.0f);
  EXPECT_LT(smooth.Evaluate(0.25f), 0.8f);
}
