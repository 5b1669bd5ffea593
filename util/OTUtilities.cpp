/*
 * Supplies small coroutine routines for delays, per-frame loops and waits, along with angle and
 * short-number helpers. Each routine has a private coroutine holding its logic and a public
 * function that wraps it in a factory for Routine::Restartable. Control returns to the caller at
 * each co_yield and resumes when the named wait is over.
 */
#include "util/OTUtilities.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"

namespace OstrinUtilities {
namespace {

using engine::Routine;
using engine::Wait;

// Parameters are taken by value in these coroutines because the coroutine frame must own them
// across a wait; a reference could outlive what it refers to.
Routine DelayLogic(float duration, std::function<void()> action, bool isScalable) {
  co_yield isScalable ? Wait::Seconds(duration) : Wait::SecondsRealtime(duration);
  if (action) action();
}

Routine DelayFrameLogic(int frameCount, std::function<void()> action) {
  // With 0 or fewer frames nothing is yielded, so the action runs in the first step.
  for (int i = 0; i < frameCount; ++i) co_yield Wait::NextFrame();
  if (action) action();
}

Routine FloatLerpLogic(float duration, std::function<void(float)> action, bool isScalable) {
  if (duration <= 0) {
    // Nothing to spread over time: t / duration would be infinite or NaN.
    if (action) action(1.0f);
    co_return;
  }
  float t = 0;
  while (true) {
    // Time is added before the report, so the first value is already one frame's share and not 0.
    t += isScalable ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    if (action) action(t / duration);
    // The report above can exceed 1 on the last frame, so an exact 1 follows it. Callers must
    // accept a value over 1.
    if (t > duration) {
      if (action) action(1.0f);
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

Routine WhileLogic(std::function<bool()> update) {
  while (update && update()) co_yield Wait::NextFrame();
}

Routine DoWhileLogic(std::function<bool()> update) {
  do {
    co_yield Wait::NextFrame();
  } while (update && update());
}

Routine WaitUntilLogic(std::function<bool()> predicate, std::function<void()> action) {
  // An empty predicate counts as already true.
  if (predicate) co_yield Wait::Until(predicate);
  if (action) action();
}

}  // namespace

Routine OTUtilities::Delay(float duration, std::function<void()> action, bool isScalable) {
  // The factory passes copies and keeps its captures, so it can build the coroutine again with the
  // action intact; moving them out would leave a second run without one.
  return Routine::Restartable(
      [duration, action = std::move(action), isScalable] { return DelayLogic(duration, action, isScalable); });
}

Routine OTUtilities::DelayFrame(int frameCount, std::function<void()> action) {
  return Routine::Restartable([frameCount, action = std::move(action)] { return DelayFrameLogic(frameCount, action); });
}

// Wrapped in a MyRoutine so that the caller can chain OnCompleted before starting it.
std::shared_ptr<MyRoutine> OTUtilities::FloatLerp(float duration, std::function<void(float)> action, bool isScalable) {
  return std::make_shared<MyRoutine>(Routine::Restartable(
      [duration, action = std::move(action), isScalable] { return FloatLerpLogic(duration, action, isScalable); }));
}

Routine OTUtilities::While(std::function<bool()> update) {
  return Routine::Restartable([update = std::move(update)] { return WhileLogic(update); });
}

Routine OTUtilities::DoWhile(std::function<bool()> update) {
  return Routine::Restartable([update = std::move(update)] { return DoWhileLogic(update); });
}

Routine OTUtilities::WaitUntil(std::function<bool()> predicate, std::function<void()> action) {
  return Routine::Restartable(
      [predicate = std::move(predicate), action = std::move(action)] { return WaitUntilLogic(predicate, action); });
}

float OTUtilities::ClampRotation(float rotationValue) {
  if (rotationValue == 0) return 0;
  if (rotationValue > 0) return std::fmod(rotationValue, 360.0f);
  // One turn more than the whole turns contained: -390 holds one, so two are added and the result
  // is 330. The range here is above 0 up to 360.
  float turns = std::floor(-rotationValue / 360.0f) + 1.0f;
  return rotationValue + 360.0f * turns;
}

int OTUtilities::GetDigitNum(int64_t number) {
  if (number <= 0) return 0;
  // Counted on integers: log10 of a double is off near powers of ten
  // (99999999999999999 converts to exactly 1e17).
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

std::string OTUtilities::GetDigitText(int64_t number) {
  int d = GetDigitNum(number);
  // Negative numbers count as 0 digits and leave here too, so they are never shortened.
  if (d <= 3) return std::to_string(number);
  int k = (d - 1) / 3;
  // k counts the groups of three digits cut off and picks the suffix at k - 1. At 19 digits k is
  // 6, past the last suffix used.
  if (k > 5) return "infinite";
  std::string s = std::to_string(number);
  std::string_view suffix = UnitTexts[static_cast<size_t>(k - 1)];
  // One less than the digits before the point: 12345 has 5 digits, so r is 1 and the text is "12"
  // + "." + "3".
  int r = (d - 1) % 3;
  std::string out;
  switch (r) {
    case 0: out = s.substr(0, 1) + "." + s.substr(1, 2); break;
    case 1: out = s.substr(0, 2) + "." + s.substr(2, 1); break;
    default: out = s.substr(0, 3); break;
  }
  out += suffix;
  return out;
}

}  // namespace OstrinUtilities
