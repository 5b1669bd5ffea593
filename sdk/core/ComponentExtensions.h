#pragma once
// Tidekit::ComponentExtensions: one-call deferred actions on a component,
// for the SDK's managers. Each runs what it can at once; when it has to
// wait it starts a routine on `self` and returns its handle, otherwise it
// returns an empty handle (IsValid() false). A routine stops with `self`
// (destroyed or deactivated) or through the handle. Callbacks run at most
// once per call.
//
//   ComponentExtensions::DoAfterFlagActivated(*this, [this] { return loaded_; },
//                                             [](bool ok) { ... }, 5.0f);
#include <functional>

#include "engine/routine/Routine.h"

namespace engine {
class Behaviour;
}

namespace Tidekit {

class ComponentExtensions {
 public:
  /// Lets one frame pass, then calls `action`. No action: nothing.
  static engine::RoutineHandle DoOnNextFrame(engine::Behaviour& self, std::function<void()> action);
  /// Lets `frames` frames pass, then calls `action`; 0 or less: at once.
  static engine::RoutineHandle DoAfterFrames(engine::Behaviour& self, int frames, std::function<void()> action);
  /// Waits `seconds` of real time (not slowed or stopped by the time
  /// scale), then calls `action`; 0 or less: at once.
  static engine::RoutineHandle DoAfterSecondsRealtime(engine::Behaviour& self, float seconds,
                                                      std::function<void()> action);
  /// For `seconds` of scaled game time, calls `update(elapsed)` on every
  /// frame starting now; on the first frame past the end calls `finish` and
  /// stops. `seconds` 0 or less: `finish` at once. No update: nothing.
  static engine::RoutineHandle DoOnEveryUpdate(engine::Behaviour& self, float seconds,
                                               std::function<void(float elapsed)> update,
                                               std::function<void()> finish = {});
  /// Calls `activated` once `flag()` holds: at once when it already does,
  /// otherwise on the first frame it does (checked once per frame).
  static engine::RoutineHandle DoAfterFlagActivated(engine::Behaviour& self, std::function<bool()> flag,
                                                    std::function<void()> activated);
  /// The same with a time-out of `timeout` seconds of scaled game time:
  /// `activated(true)` when the flag holds (also on the frame the time-out
  /// ends), `activated(false)` on the first frame past the time-out.
  static engine::RoutineHandle DoAfterFlagActivated(engine::Behaviour& self, std::function<bool()> flag,
                                                    std::function<void(bool activated)> activated, float timeout);
};

}  // namespace Tidekit
