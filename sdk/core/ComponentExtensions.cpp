/*
 * Turns a callback plus a condition into a coroutine running on a component. The public methods
 * check their arguments first: without a needed callback they return an empty handle, and when
 * there is nothing to wait for they run the callback before returning. Otherwise they move the
 * callbacks into one of the coroutines, which hold the wait loops and rely on those checks instead
 * of repeating them.
 */
#include "sdk/core/ComponentExtensions.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace Tidekit {
namespace {

using engine::Routine;
using engine::Wait;

// These coroutines take their parameters by value because the coroutine frame outlives the call
// that started it; a reference could dangle after the first yield.
Routine AfterFrames(int frames, std::function<void()> action) {
  for (int i = 0; i < frames; ++i) co_yield Wait::NextFrame();
  action();
}

Routine AfterSecondsRealtime(float seconds, std::function<void()> action) {
  co_yield Wait::SecondsRealtime(seconds);
  action();
}

Routine EveryUpdate(float seconds, std::function<void(float)> update, std::function<void()> finish) {
  const double end = engine::Time::time() + seconds;
  while (true) {
    double now = engine::Time::time();
    if (now > end) break;
    // Elapsed time is the full length minus what is left: with seconds 2 started at 10, end is 12,
    // and at 10.5 the call is update(0.5). A frame at exactly 12 still gets update(2), but one at
    // 12.01 goes straight to finish, so the last value passed can fall short of seconds.
    update(seconds - static_cast<float>(std::max(end - now, 0.0)));
    co_yield Wait::NextFrame();
  }
  if (finish) finish();
}

// The flag was false when this started; it is checked from the next frame on.
Routine AfterFlag(std::function<bool()> flag, std::function<void()> activated) {
  do {
    co_yield Wait::NextFrame();
  } while (!flag());
  activated();
}

Routine AfterFlagOrTimeout(std::function<bool()> flag, std::function<void(bool)> activated, float timeout) {
  const double end = engine::Time::time() + timeout;
  // This frame's flag was read just before; only the time-out is new.
  bool checkFlag = false;
  while (true) {
    if (checkFlag && flag()) {
      activated(true);
      co_return;
    }
    // With timeout 0 the strict comparison does not fire on the first pass, so the flag gets one
    // more look a frame later; a negative timeout reports false on the first pass.
    if (engine::Time::time() > end) {
      activated(false);
      co_return;
    }
    checkFlag = true;
    co_yield Wait::NextFrame();
  }
}

}  // namespace

engine::RoutineHandle ComponentExtensions::DoOnNextFrame(engine::Behaviour& self, std::function<void()> action) {
  if (!action) return {};
  return self.StartRoutine(AfterFrames(1, std::move(action)));
}

engine::RoutineHandle ComponentExtensions::DoAfterFrames(engine::Behaviour& self, int frames,
                                                         std::function<void()> action) {
  if (!action) return {};
  if (frames <= 0) {
    action();
    return {};
  }
  return self.StartRoutine(AfterFrames(frames, std::move(action)));
}

engine::RoutineHandle ComponentExtensions::DoAfterSecondsRealtime(engine::Behaviour& self, float seconds,
                                                                  std::function<void()> action) {
  if (!action) return {};
  if (seconds <= 0) {
    action();
    return {};
  }
  return self.StartRoutine(AfterSecondsRealtime(seconds, std::move(action)));
}

engine::RoutineHandle ComponentExtensions::DoOnEveryUpdate(engine::Behaviour& self, float seconds,
                                                           std::function<void(float)> update,
                                                           std::function<void()> finish) {
  // Tested before update, so a zero length still calls finish when update is empty. With a
  // positive length and no update, finish is not called.
  if (seconds <= 0) {
    if (finish) finish();
    return {};
  }
  if (!update) return {};
  return self.StartRoutine(EveryUpdate(seconds, std::move(update), std::move(finish)));
}

engine::RoutineHandle ComponentExtensions::DoAfterFlagActivated(engine::Behaviour& self, std::function<bool()> flag,
                                                                std::function<void()> activated) {
  if (!flag || !activated) return {};
  if (flag()) {
    activated();
    return {};
  }
  return self.StartRoutine(AfterFlag(std::move(flag), std::move(activated)));
}

engine::RoutineHandle ComponentExtensions::DoAfterFlagActivated(engine::Behaviour& self, std::function<bool()> flag,
                                                                std::function<void(bool)> activated, float timeout) {
  if (!flag || !activated) return {};
  if (flag()) {
    activated(true);
    return {};
  }
  return self.StartRoutine(AfterFlagOrTimeout(std::move(flag), std::move(activated), timeout));
}

}  // namespace Tidekit
