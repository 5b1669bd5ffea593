#pragma once
// Easing: stateless functions that map the fraction of a tween's time that
// has passed (0..1) to the fraction of the way its value has gone. They hold
// no tween state and can be used on their own:
//
//   float y = engine::ease::Evaluate(engine::Ease::OutBounce, 0.4f);
//
// Every named ease gives 0 at 0 and 1 at 1. Back and Elastic overshoot in
// between. EaseCurve is a custom ease drawn as keyframes.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  /// A curve or function given to the tween (SetEase(EaseCurve) or
  /// SetEase(function)); Evaluate treats it as Linear.
  Custom,
};

/// Name of an ease as written in code ("OutQuad"); "Custom" for Custom.
[[nodiscard]] const char* EaseName(Ease ease);

namespace ease {

// One function per curve; t is the time fraction, 0..1.
[[nodiscard]] float Linear(float t);
[[nodiscard]] float InSine(float t);
[[nodiscard]] float OutSine(float t);
[[nodiscard]] float InOutSine(float t);
[[nodiscard]] float InQuad(float t);
[[nodiscard]] float OutQuad(float t);
[[nodiscard]] float InOutQuad(float t);
[[nodiscard]] float InCubic(float t);
[[nodiscard]] float OutCubic(float t);
[[nodiscard]] float InOutCubic(float t);
[[nodiscard]] float InQuart(float t);
[[nodiscard]] float OutQuart(float t);
[[nodiscard]] float InOutQuart(float t);
[[nodiscard]] float InQuint(float t);
[[nodiscard]] float OutQuint(float t);
[[nodiscard]] float InOutQuint(float t);
[[nodiscard]] float InExpo(float t);
[[nodiscard]] float OutExpo(float t);
[[nodiscard]] float InOutExpo(float t);
[[nodiscard]] float InCirc(float t);
[[nodiscard]] float OutCirc(float t);
[[nodiscard]] float InOutCirc(float t);
/// Elastic: amplitude 1; period 0.3 (0.45 for InOut).
[[nodiscard]] float InElastic(float t);
[[nodiscard]] float OutElastic(float t);
[[nodiscard]] float InOutElastic(float t);
/// Back: overshoot 1.70158 (about 10 %).
[[nodiscard]] float InBack(float t);
[[nodiscard]] float OutBack(float t);
[[nodiscard]] float InOutBack(float t);
[[nodiscard]] float InBounce(float t);
[[nodiscard]] float OutBounce(float t);
[[nodiscard]] float InOutBounce(float t);

/// The named ease at `t`. Custom reads as Linear.
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace ease

/// One key of an EaseCurve: the curve passes through (time, value) with the
/// given slopes on its left (inTangent) and right (outTangent).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A custom ease drawn as keyframes joined by cubic Hermite segments (the
/// usual animation-curve form). Before the first key it holds the first
/// value, after the last the last value. An empty curve is Linear.
class EaseCurve {
 public:
  EaseCurve() = default;
  EaseCurve(std::initializer_list<Keyframe> keys) : EaseCurve(std::vector<Keyframe>(keys)) {}
  /// Keys are sorted by time.
  explicit EaseCurve(std::vector<Keyframe> keys);

  /// Straight from (0, 0) to (1, 1).
  [[nodiscard]] static EaseCurve Linear();
  /// Flat at both ends: from (t0, v0) to (t1, v1).
  [[nodiscard]] static EaseCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// Through the points, with smooth (Catmull-Rom) slopes; flat at the ends.
  [[nodiscard]] static EaseCurve Smooth(std::initializer_list<std::pair<float, float>> points);

  [[nodiscard]] float Evaluate(float t) const;
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
