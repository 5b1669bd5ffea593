/*
 * Holds one fading shake and works out the picture's offset from its age on demand. Kick starts
 * it, Advance ages it, and the methods touching that state lock one mutex first.
 */
#include "platform/desktop/render/ScreenNudge.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {
namespace {

constexpr double kNudgeTau = 6.283185307179586;
// Two unrelated shake rates, so the picture wobbles rather than slides.
constexpr double kNudgeSideHz = 27.0;
constexpr double kNudgeUpHz = 19.0;

}  // namespace

double ScreenNudge::DurationFor(float strength) {
  return 0.1 + 0.1 * static_cast<double>(std::clamp(strength, 0.0f, kMaxStrength));
}

void ScreenNudge::Kick(float strength) {
  if (!(strength > 0)) return;  // also NaN
  strength = std::min(strength, kMaxStrength);
  std::lock_guard lock(mutex_);
  // Compares starting size with what is left: a strength 2 nudge halfway through is at 12 × 0.25 =
  // 3 pixels, so a kick of 0.4 (2.4) is dropped and 0.6 (3.6) restarts it.
  if (strength * kPixelsPerStrength < AmplitudeLocked()) return;
  strength_ = strength;
  duration_ = DurationFor(strength);
  age_ = 0;
}

void ScreenNudge::Cancel() {
  std::lock_guard lock(mutex_);
  strength_ = 0;
  age_ = duration_;
}

void ScreenNudge::Advance(double seconds) {
  std::lock_guard lock(mutex_);
  if (seconds > 0) age_ = std::min(duration_, age_ + seconds);
}

// The caller must hold mutex_; std::mutex is not recursive, so offset() calls this and not
// amplitude().
float ScreenNudge::AmplitudeLocked() const {
  if (strength_ <= 0 || duration_ <= 0 || age_ >= duration_) return 0;
  const double left = 1.0 - age_ / duration_;
  return static_cast<float>(strength_ * kPixelsPerStrength * left * left);
}

float ScreenNudge::amplitude() const {
  std::lock_guard lock(mutex_);
  return AmplitudeLocked();
}

ScreenNudge::Offset ScreenNudge::offset() const {
  std::lock_guard lock(mutex_);
  const double a = AmplitudeLocked();
  if (a <= 0) return {};
  const double side = std::cos(kNudgeTau * kNudgeSideHz * age_);
  const double up = 0.5 * std::sin(kNudgeTau * kNudgeUpHz * age_);
  // side = up × 2 = 1 gives 1.118, scaled back to 1; shorter swings stay as they are.
  const double reach = std::max(1.0, std::hypot(side, up));  // never past the amplitude
  return {static_cast<float>(a * side / reach), static_cast<float>(a * up / reach)};
}

}  // namespace platform::desktop
