#pragma once
// Small helpers the screens share: switching referenced objects and
// components on and off when they are there, and the screens' reads of the
// game's managers.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Velmora::screens {

/// Activates or deactivates the object, when it is there.
inline void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}
inline void SetActive(const engine::Ref<engine::GameObject>& go, bool active) { SetActive(go.get(), active); }
/// Activates or deactivates the object a component sits on.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
  if (T* c = component.get()) c->gameObject().SetActive(active);
}

/// The object is there and active in the hierarchy.
inline bool IsActive(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

/// "{n}%" and "+{n}".
inline std::string Percent(int n) { return std::to_string(n) + "%"; }
inline std::string Plus(int n) { return std::string("+").append(std::to_string(n)); }

/// Medium haptic tap (the gauges' ticks, a coin landing).
void VibrateMedium();

}  // namespace Velmora::screens

#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Velmora::screens {

/// Starts `pulse` on `host` unless the pulse in `handle` still runs (two
/// pulses on one element would fight over its scale).
void StartPulseOnce(engine::Behaviour& host, engine::RoutineHandle& handle, engine::Routine pulse);

/// The common fade-in of a button: alpha 0, activate, fade to 1 over
/// `duration` (InQuart), then `then` (a null group waits the same time).
engine::Sequence FadeInButton(engine::Behaviour& button, engine::CanvasGroup* group, float duration,
                              std::function<void()> then);

}  // namespace Velmora::screens
