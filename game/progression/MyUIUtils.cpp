#include "game/progression/MyUIUtils.h"

#include "engine/app/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

namespace {

// Holds a pulse's base scale and its running tween; when the pulse routine
// ends (its component disabled or destroyed) the tween stops and the
// element is put back to its base, so the next pulse starts from there.
struct PulseState {
  engine::Ref<engine::Transform> target;
  engine::Vector3 base{1};
  engine::Tween tween;
  ~PulseState() {
    tween.Kill();
    if (engine::Transform* t = target.get()) t->set_localScale(base);
  }
};

struct PulseTiming {
  float grow;
  engine::Ease growEase;
  float holdAfterGrow;  // from the start of the grow
  float shrink;
  engine::Ease shrinkEase;
  float holdAfterShrink;  // from the start of the shrink
};

engine::Routine Pulse(engine::Ref<engine::Transform> ref, PulseTiming timing) {
  engine::Transform* start = ref.get();
  if (!start) co_return;
  PulseState state;
  state.target = ref;
  state.base = start->localScale();
  for (;;) {
    engine::Transform* t = ref.get();
    if (!t) co_return;
    state.tween.Kill();
    state.tween = engine::tween::Scale(*t, state.base * MyUIUtils::StrongScale, timing.grow).SetEase(timing.growEase);
    co_yield engine::Wait::Seconds(timing.holdAfterGrow);
    t = ref.get();
    if (!t) co_return;
    state.tween.Kill();
    state.tween = engine::tween::Scale(*t, state.base, timing.shrink).SetEase(timing.shrinkEase);
    co_yield engine::Wait::Seconds(timing.holdAfterShrink);
  }
}

// Screen pixels the element's pivot moves per unit of anchored x.
float PixelsPerUnitX(engine::RectTransform& rt) {
  const float x0 = rt.screenPosition().x;
  rt.anchoredPosition.x += 1.0f;
  const float x1 = rt.screenPosition().x;
  rt.anchoredPosition.x -= 1.0f;
  return x1 - x0;
}

void PlacePivotX(engine::Transform& target, float screenX) {
  auto* rt = target.gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return;
  const float perUnit = PixelsPerUnitX(*rt);
  if (perUnit > -1e-6f && perUnit < 1e-6f) return;
  rt->anchoredPosition.x += (screenX - rt->screenPosition().x) / perUnit;
}

float HalfWidthPixels(engine::Transform& target) {
  auto* rt = target.gameObject().GetComponent<engine::RectTransform>();
  return rt ? rt->screenRect().width * 0.5f : 0.0f;
}

}  // namespace

engine::Routine MyUIUtils::HandPulse(engine::Ref<engine::Transform> hand, engine::Vector3 base, const bool& running) {
  constexpr float kHandBeatSeconds = 0.25f;
  while (running) {
    engine::Transform* t = hand.get();
    if (!t) co_return;
    engine::tween::Scale(*t, base * StrongScale, kHandBeatSeconds).SetEase(engine::Ease::Linear);
    co_yield engine::Wait::Seconds(kHandBeatSeconds);
    co_yield engine::Wait::Seconds(kHandBeatSeconds);
    t = hand.get();
    if (!t) co_return;
    engine::tween::Scale(*t, base, kHandBeatSeconds).SetEase(engine::Ease::Linear);
    co_yield engine::Wait::Seconds(kHandBeatSeconds);
    co_yield engine::Wait::Seconds(kHandBeatSeconds);
  }
}

engine::Sequence MyUIUtils::FadeIn(engine::CanvasGroup& canvasGroup, float duration) {
  canvasGroup.alpha = 0.0f;
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Fade(canvasGroup, 1.0f, duration).SetEase(engine::Ease::InQuart));
  return seq;
}

engine::Routine MyUIUtils::ShowStrong(engine::Transform& transform) {
  return Pulse(&transform, {1.5f, engine::Ease::Linear, 1.5f, 1.5f, engine::Ease::Linear, 1.5f});
}

engine::Routine MyUIUtils::ShowStrongTypeB(engine::Transform& transform) {
  // A step every second: grow (0.3 s), then shrink (0.3 s).
  return Pulse(&transform, {0.3f, engine::Ease::Linear, 1.0f, 0.3f, engine::Ease::Linear, 1.0f});
}

engine::Routine MyUIUtils::ShowStrongTypeC(engine::Transform& transform) {
  // One beat (0.125 s up, 0.175 s down) every 1.3 s.
  return Pulse(&transform, {0.125f, engine::Ease::OutCirc, 0.125f, 0.175f, engine::Ease::Linear, 1.175f});
}

void MyUIUtils::SetRightSidePosition(engine::Transform& target) {
  PlacePivotX(target, static_cast<float>(engine::Screen::width()) - HalfWidthPixels(target));
}

void MyUIUtils::SetLeftSidePosition(engine::Transform& target) { PlacePivotX(target, HalfWidthPixels(target)); }

}  // namespace Velmora
