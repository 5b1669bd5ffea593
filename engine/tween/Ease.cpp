/*
 * Maps animation progress to eased progress in two ways: fixed formulas picked by an Ease value,
 * and EaseCurve, which interpolates between keyframes. The formulas are stateless and run from 0
 * at t = 0 to 1 at t = 1, up to float rounding, though Back and Elastic leave that range in
 * between. Most do not clamp t, so callers should keep it in 0..1. EaseCurve needs its keys sorted
 * by time, which both the constructor and Smooth see to, because Evaluate finds the segment by
 * binary search.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;
// Sets how far the Back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// InOutBack halves its curve, so it needs a larger constant to dip to about -0.1 as well.
constexpr float kBackInOut = kBack * 1.525f;

}  // namespace

const char* EaseName(Ease e) {
  switch (e) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InQuint: return "InQuint";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::InExpo: return "InExpo";
    case Ease::OutExpo: return "OutExpo";
    case Ease::InOutExpo: return "InOutExpo";
    case Ease::InCirc: return "InCirc";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InOutCirc: return "InOutCirc";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
    case Ease::Custom: return "Custom";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Custom";
}

namespace ease {

float Linear(float t) { return t; }

float InSine(float t) { return 1 - std::cos(t * kHalfPi); }
float OutSine(float t) { return std::sin(t * kHalfPi); }
float InOutSine(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

float InQuad(float t) { return t * t; }
float OutQuad(float t) { return -t * (t - 2); }
float InOutQuad(float t) {
  if (t < 0.5f) return 2 * t * t;
  // u falls from 1 to 0 over the second half, mirroring the first. At t = 0.75, u = 0.5 and the
  // result is 1 - 0.125 = 0.875; at t = 0.5 both halves give 0.5. The cubic, quartic and quintic
  // versions work the same way.
  float u = -2 * t + 2;
  return 1 - u * u / 2;
}

float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
  float u = t - 1;
  // u runs from -1 to 0 and an odd power keeps its sign, hence the plus; OutQuart's even power is
  // positive and has to be subtracted.
  return u * u * u + 1;
}
float InOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  float u = -2 * t + 2;
  return 1 - u * u * u / 2;
}

float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) {
  float u = t - 1;
  return 1 - u * u * u * u;
}
float InOutQuart(float t) {
  if (t < 0.5f) return 8 * t * t * t * t;
  float u = -2 * t + 2;
  return 1 - u * u * u * u / 2;
}

float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) {
  float u = t - 1;
  return u * u * u * u * u + 1;
}
float InOutQuint(float t) {
  if (t < 0.5f) return 16 * t * t * t * t * t;
  float u = -2 * t + 2;
  return 1 - u * u * u * u * u / 2;
}

// The power alone would start at 2^-10, about 0.001, so the start is pinned to exactly 0. OutExpo
// pins its end for the same reason.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
  return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
}

// The max keeps the root real when t strays past 1, where a negative argument would give NaN.
float InCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float OutCirc(float t) {
  float u = t - 1;
  return std::sqrt(std::max(0.0f, 1 - u * u));
}
float InOutCirc(float t) {
  if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
  float u = -2 * t + 2;
  return 0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) + 1);
}

// Elastic with amplitude 1: the phase shift is a quarter of the period.
float InElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float p = 0.3f;
  constexpr float s = p / 4;
  float u = t - 1;
  // At u = 0 the shift s makes the sine -1, so the curve arrives at exactly the height 1 it must
  // end on. At the start it is only near 0, hence the early return.
  return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / p));
}
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float p = 0.3f;
  constexpr float s = p / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
float InOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float p = 0.3f * 1.5f;
  constexpr float s = p / 4;
  // u runs from -1 to 1. At u = 0 both branches give 0.5, so the halves join without a jump.
  float u = 2 * t - 1;
  if (u < 0) return -0.5f * (std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / p));
  return std::pow(2.0f, -10 * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1;
}

float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float OutBack(float t) {
  float u = t - 1;
  return u * u * ((kBack + 1) * u + kBack) + 1;
}
float InOutBack(float t) {
  float u = 2 * t;
  if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
  // Shifts the second half to -1..0. At t = 0.5, u becomes -1 and the result is 0.5, which meets
  // the first half.
  u -= 2;
  return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
}

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  // Four parabolas of equal curvature. As n is d squared, the first reaches 1 at t = 1/d.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centres the arc on its low point. Its edges lie 0.5/d away, where n * t * t is 0.25, and
    // 0.25 + 0.75 = 1 joins both neighbours. The later arcs are half as wide each time, so they
    // dip only to 0.9375 and 0.984375.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
// OutBounce turned round in both time and value.
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) {
  if (t < 0.5f) return InBounce(t * 2) * 0.5f;
  return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
}

float Evaluate(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return OutSine(t);
    case Ease::InOutSine: return InOutSine(t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return OutCubic(t);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return OutQuart(t);
    case Ease::InOutQuart: return InOutQuart(t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return OutQuint(t);
    case Ease::InOutQuint: return InOutQuint(t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutBounce(t);
    // No curve is at hand here, so progress passes through as linear.
    case Ease::Custom: return t;
  }
  return t;
}

}  // namespace ease

// --- EaseCurve ---------------------------------------------------------------

EaseCurve::EaseCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The stable sort keeps keys of equal time in the order given, which decides the two sides of a
  // step.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Linear() { return EaseCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

EaseCurve EaseCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return EaseCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

EaseCurve EaseCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  for (auto& [t, v] : points) keys.push_back({t, v, 0, 0});
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Each inner key gets the slope between its neighbours, while the end keys keep slope 0. For (0,
  // 0), (0.5, 0.8), (1, 1) the middle slope is 1. Writing i + 1 < size avoids unsigned wrap-around
  // on an empty list.
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    float dt = keys[i + 1].time - keys[i - 1].time;
    float slope = dt > 0 ? (keys[i + 1].value - keys[i - 1].value) / dt : 0;
    keys[i].inTangent = keys[i].outTangent = slope;
  }
  EaseCurve curve;
  // Set directly, as the keys are already sorted.
  curve.keys_ = std::move(keys);
  return curve;
}

float EaseCurve::Evaluate(float t) const {
  // Without keys the curve acts as linear.
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than t. The two checks above put t strictly between the end keys, so
  // both it and it - 1 exist. At a time shared by two keys, the later one starts the segment.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float u = (t - a.time) / span;
  float u2 = u * u;
  float u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1;
  float h10 = u3 - 2 * u2 + u;
  float h01 = -2 * u3 + 3 * u2;
  float h11 = u3 - u2;
  // Cubic Hermite blend. Tangents are slopes per unit of time, so span converts them to the 0..1
  // scale of u. With flat tangents from (0, 0) to (2, 10), t = 0.5 gives u = 0.25, h01 = 0.15625
  // and the value 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
