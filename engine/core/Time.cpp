/*
 * Forwards each call to the TimeState of the current engine. While inFixedStep is set, deltaTime
 * and time answer with the fixed step's values, so the same game code works in both kinds of
 * update.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() {
  auto& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double Time::time() {
  auto& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative scale is stored as 0, so -1 stops scaled time.
void Time::set_timeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
long long Time::frameCount() { return Engine::Current().time().frameCount; }
double Time::realtimeSinceStartup() { return Engine::Current().time().unscaledTime; }

}  // namespace engine
