/*
 * Runs the icon drop and the gauge fill as two separate coroutines that OnShown starts together.
 * Awake stores the icon's resting pose and every drop is computed from that pose, so Awake has to
 * come before RunIcon. Both coroutines take their progress from the clock, not from a frame count,
 * and look their target up again before each write because it may be gone after a yield.
 */
#include "sdk/ads/ui/PreAdsDialogAnimation.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tidekit::Ads::UI {
namespace {

using engine::Routine;
using engine::Wait;

// One leg of the drop: dy and angle are added to the pose the previous leg ended on, and time is
// in seconds.
struct Move {
  float dy, angle, time;
  PreAdsDialogAnimation::Easing easing;
};

double Real() { return engine::Time::realtimeSinceStartup(); }

Routine IconSteps(engine::Ref<engine::RectTransform> icon, engine::Vector2 start, float startAngle, float duration) {
  using E = PreAdsDialogAnimation::Easing;
  const float s = duration / 6;
  // The legs must add up to the resting pose: the dy values sum to -256 and the angles to -7.5,
  // cancelling the raised and tilted start below. Five legs of s and two of s / 2 make 6 * s, the
  // whole duration.
  const Move moves[] = {{-256, 0, s, E::In}, {0, -15, s / 2, E::InOut}, {128, 7.5f, s, E::Out},
                        {-128, 6, s, E::In}, {0, -12, s / 2, E::InOut}, {64, 6, s, E::Out},
                        {-64, 0, s, E::In}};
  engine::Vector2 pos = start + engine::Vector2(0, 256);
  float angle = startAngle + 7.5f;
  auto place = [&](engine::Vector2 p, float a) {
    if (auto* r = icon.get()) {
      r->anchoredPosition = p;
      auto e = r->transform().localEulerAngles();
      e.z = a;
      r->transform().set_localEulerAngles(e);
    }
  };
  place(pos, angle);
  for (const Move& m : moves) {
    const engine::Vector2 from = pos, to = pos + engine::Vector2(0, m.dy);
    const float a0 = angle, a1 = angle + m.angle;
    const double t0 = Real();
    // A leg without time skips the loop and lands at once, which also avoids dividing by zero.
    while (m.time > 0) {
      const float t = static_cast<float>((Real() - t0) / m.time);
      if (t >= 1) break;
      const float f = PreAdsDialogAnimation::Ease(m.easing, t);
      place(from + (to - from) * f, a0 + (a1 - a0) * f);
      co_yield Wait::NextFrame();
    }
    // Sets the exact end of the leg, so that a late last frame leaves no error for the next leg to
    // build on.
    pos = to;
    angle = a1;
    place(pos, angle);
  }
}

Routine GaugeSteps(engine::Ref<engine::Image> gauge, float duration) {
  const double t0 = Real();
  while (true) {
    const float elapsed = static_cast<float>(Real() - t0);
    if (auto* g = gauge.get()) g->fillAmount = PreAdsDialogAnimation::GaugeRatio(elapsed, duration);
    // Tested after the write, so the last pass has already set the gauge to 1.
    if (elapsed >= duration) break;
    co_yield Wait::NextFrame();
  }
}

}  // namespace

void PreAdsDialogAnimation::Awake() {
  if (auto* r = icon.get()) {
    initialPosition = r->anchoredPosition;
    initialRotation = r->transform().localEulerAngles();
  }
}

float PreAdsDialogAnimation::Ease(Easing easing, float t) {
  float f = t;
  switch (easing) {
    case Easing::In: f = t * t; break;
    case Easing::Out: f = 1 - (1 - t) * (1 - t); break;
    // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Easing::InOut: f = t < 0.5f ? 2 * t * t : 1 - 0.5f * (2 - 2 * t) * (2 - 2 * t); break;
  }
  return std::clamp(f, 0.0f, 1.0f);
}

float PreAdsDialogAnimation::GaugeRatio(float elapsed, float duration) {
  if (duration <= 0 || elapsed >= duration) return 1;
  if (elapsed < duration * 0.25f) {
    const float x = elapsed / (duration * 0.25f);
    return 0.75f * x * x;
  }
  const float x = elapsed / duration;
  return 0.75f + 0.25f * std::min(1.0f, x * x);
}

void PreAdsDialogAnimation::OnShown(AdType, float delay) {
  gameObject().SetActive(true);
  // The drop is capped while the gauge takes the whole delay: a delay of 3 gives 0.9 s and 3 s.
  RunIcon(std::min(delay, 0.9f));
  RunGauge(delay);
}

void PreAdsDialogAnimation::OnHidden(AdType) { gameObject().SetActive(false); }

void PreAdsDialogAnimation::RunIcon(float duration) {
  if (!icon) {
    // Without an icon a plain wait of the same length runs instead. The length is a parameter, not
    // a capture, because the coroutine frame keeps parameters while the temporary lambda is gone
    // by the time it resumes.
    StartRoutine([](float d) -> Routine { co_yield Wait::SecondsRealtime(d); }(duration));
    return;
  }
  StartRoutine(IconSteps(icon, initialPosition, initialRotation.z, duration));
}

void PreAdsDialogAnimation::RunGauge(float duration) {
  if (!gauge) {
    StartRoutine([](float d) -> Routine { co_yield Wait::SecondsRealtime(d); }(duration));
    return;
  }
  if (auto* g = gauge.get()) g->fillAmount = 0;
  StartRoutine(GaugeSteps(gauge, duration));
}

}  // namespace Tidekit::Ads::UI
