#pragma once
// ComponentExtentsions: starts an OTUtilities routine on a component at once
// (its first step runs inside the call) and returns the routine's handle.
// The routine stops when it ends, through the handle, or when the component
// is destroyed or its object deactivated (for the game: on a scene reload).
//
//   ComponentExtentsions::WaitUntil(*this, [&] { return fetched; }, [this] { AfterStart(); });
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "util/OTUtilities.h"

namespace OstrinUtilities {

struct ComponentExtentsions {
  static engine::RoutineHandle Delay(engine::Behaviour& mono, float duration, std::function<void()> action,
                                     bool isScalable = true);
  static engine::RoutineHandle DelayFrame(engine::Behaviour& mono, int frameCount, std::function<void()> action);
  static engine::RoutineHandle FloatLerp(engine::Behaviour& mono, float duration, std::function<void(float)> action,
                                         bool isScalable = true);
  static engine::RoutineHandle While(engine::Behaviour& mono, std::function<bool()> update);
  static engine::RoutineHandle DoWhile(engine::Behaviour& mono, std::function<bool()> update);
  static engine::RoutineHandle WaitUntil(engine::Behaviour& mono, std::function<bool()> predicate,
                                         std::function<void()> action);
  template <class... Args>
  static engine::RoutineHandle WaitAction(engine::Behaviour& mono, MyGameEvent<Args...>& action,
                                          std::function<void()> callback = {}) {
    return mono.StartRoutine(OTUtilities::WaitAction(action, std::move(callback)));
  }
};

}  // namespace OstrinUtilities
