#pragma once
// MyRoutine: wraps one step function and is itself one, so it can be started
// as a routine (Behaviour::StartRoutine) or run inside a PalallelRoutine.
// Each step advances the wrapped function once; while that goes on, the
// routine waits for what it named; once it has ended, the same step calls
// the completion callbacks once, clears them and ends.
//
//   auto fade = OTUtilities::FloatLerp(0.3f, [img](float t) { ... });
//   fade->OnCompleted([] { ... }).OnCompleted([] { ... });
//   behaviour.StartRoutine(fade);
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace OstrinUtilities {

class MyRoutine final : public engine::Steps {
 public:
  explicit MyRoutine(std::shared_ptr<engine::Steps> logic);
  explicit MyRoutine(engine::Routine logic);

  /// One step of the wrapped function; false once it has ended (after the
  /// completion callbacks ran).
  bool MoveNext() override;
  /// What the wrapped function's last step asked to wait for.
  [[nodiscard]] const engine::Wait& Current() const override;
  /// Starts the wrapped function over; the routine is no longer done.
  void Reset() override;

  /// Adds a completion callback; returns this routine so that calls chain.
  MyRoutine& OnCompleted(std::function<void()> callback);
  /// Calls and clears the completion callbacks now.
  void CallCompletedSelf();

  std::shared_ptr<engine::Steps> logic;  ///< the wrapped step function
  std::vector<std::function<void()>> onCompleted;
  bool IsDone = false;
};

}  // namespace OstrinUtilities
