#pragma once
// OTUtilities: deferred actions as step functions. Each returns a routine
// that does nothing until it is started (Behaviour::StartRoutine, or
// ComponentExtentsions to start it at once); number helpers for the HUD.
//
//   behaviour.StartRoutine(OTUtilities::Delay(0.5f, [] { ... }));
//   behaviour.StartRoutine(OTUtilities::WaitUntil([&flag] { return flag; }, [] { ... }));
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "util/MyGameEvent.h"
#include "util/MyRoutine.h"

namespace OstrinUtilities {

struct OTUtilities {
  /// Suffixes of thousands, millions, billions, trillions, quadrillions.
  static constexpr std::array<std::string_view, 5> UnitTexts{"k", "m", "b", "t", "q"};

  /// Waits `duration` seconds (scaled game time when `isScalable`, real time
  /// otherwise), then calls `action`.
  static engine::Routine Delay(float duration, std::function<void()> action, bool isScalable = true);
  /// Lets `frameCount` frames pass (none when 0 or less), then calls `action`.
  static engine::Routine DelayFrame(int frameCount, std::function<void()> action);
  /// Every frame adds the frame's delta (scaled or real) to t and calls
  /// `action(t / duration)`; once t is past `duration` it calls `action(1)`
  /// and ends. A duration of 0 or less calls `action(1)` at the first step.
  static std::shared_ptr<MyRoutine> FloatLerp(float duration, std::function<void(float)> action,
                                              bool isScalable = true);
  /// Calls `update` at once and then once per frame while it returns true.
  static engine::Routine While(std::function<bool()> update);
  /// Lets one frame pass, then calls `update` once per frame while it
  /// returns true.
  static engine::Routine DoWhile(std::function<bool()> update);
  /// Waits until `predicate` holds (checked at once, then once per frame),
  /// then calls `action`.
  static engine::Routine WaitUntil(std::function<bool()> predicate, std::function<void()> action);

  /// Waits until `action` is raised (a listener that only notes the call is
  /// attached when the routine starts and removed when it ends), then calls
  /// `callback` if it is set. An event destroyed meanwhile ends the wait
  /// without the callback.
  template <class... Args>
  static engine::Routine WaitAction(MyGameEvent<Args...>& action, std::function<void()> callback = {}) {
    std::weak_ptr<detail::EventCore<Args...>> event = action.core_;
    return WaitActionLogic<Args...>(std::move(event), std::move(callback));
  }

  /// An angle in degrees brought into range: 0 stays 0, a positive angle
  /// into [0, 360), a negative one into (0, 360] (-360 gives 360).
  [[nodiscard]] static float ClampRotation(float rotationValue);
  /// Short text of a count: "999", "1.23k", "12.3k", "123k", "1.00m" ...
  /// "999q", then "infinite" above 18 digits. Digits are cut, never rounded.
  [[nodiscard]] static std::string GetDigitText(int64_t number);
  /// Number of decimal digits of a positive number (floor(log10(n)) + 1,
  /// counted exactly); 0 for 0 and negative numbers.
  [[nodiscard]] static int GetDigitNum(int64_t number);

 private:
  template <class... Args>
  static engine::Routine WaitActionLogic(std::weak_ptr<detail::EventCore<Args...>> event,
                                         std::function<void()> callback);
};

template <class... Args>
engine::Routine OTUtilities::WaitActionLogic(std::weak_ptr<detail::EventCore<Args...>> event,
                                             std::function<void()> callback) {
  auto called = std::make_shared<bool>(false);
  int id = 0;
  if (auto core = event.lock()) id = core->Add([called](const Args&...) { *called = true; });
  // Detaches the listener however the routine ends: raised, stopped or
  // dropped with its host.
  struct Detach {
    std::weak_ptr<detail::EventCore<Args...>> event;
    int id;
    ~Detach() {
      if (auto core = event.lock()) core->Remove(id);
    }
  } detach{event, id};
  // Named, not a temporary of the co_yield: see the warning in Routine.h.
  auto raised = [called, event] { return *called || event.expired(); };
  co_yield engine::Wait::Until(raised);
  if (!*called) co_return;
  if (auto core = event.lock()) core->Remove(id);
  if (callback) callback();
}

}  // namespace OstrinUtilities
