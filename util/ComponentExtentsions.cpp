/*
 * Forwards each call in two steps: OTUtilities builds the routine, and StartRoutine on the given
 * component runs it and supplies the handle. The callbacks are moved along, so the routine holds
 * its own and the caller's function objects needn't outlive the call. What a callback captures by
 * reference must still live as long as the routine may run.
 */
#include "util/ComponentExtentsions.h"

#include <utility>

namespace OstrinUtilities {

engine::RoutineHandle ComponentExtentsions::Delay(engine::Behaviour& mono, float duration, std::function<void()> action,
                                                  bool isScalable) {
  return mono.StartRoutine(OTUtilities::Delay(duration, std::move(action), isScalable));
}

engine::RoutineHandle ComponentExtentsions::DelayFrame(engine::Behaviour& mono, int frameCount,
                                                       std::function<void()> action) {
  return mono.StartRoutine(OTUtilities::DelayFrame(frameCount, std::move(action)));
}

engine::RoutineHandle ComponentExtentsions::FloatLerp(engine::Behaviour& mono, float duration,
                                                      std::function<void(float)> action, bool isScalable) {
  // OTUtilities::FloatLerp gives a shared MyRoutine, not a plain Routine. To attach completion
  // callbacks, call it directly and start the result, since only the handle comes back from here.
  return mono.StartRoutine(OTUtilities::FloatLerp(duration, std::move(action), isScalable));
}

engine::RoutineHandle ComponentExtentsions::While(engine::Behaviour& mono, std::function<bool()> update) {
  return mono.StartRoutine(OTUtilities::While(std::move(update)));
}

engine::RoutineHandle ComponentExtentsions::DoWhile(engine::Behaviour& mono, std::function<bool()> update) {
  return mono.StartRoutine(OTUtilities::DoWhile(std::move(update)));
}

engine::RoutineHandle ComponentExtentsions::WaitUntil(engine::Behaviour& mono, std::function<bool()> predicate,
                                                      std::function<void()> action) {
  return mono.StartRoutine(OTUtilities::WaitUntil(std::move(predicate), std::move(action)));
}

}  // namespace OstrinUtilities
