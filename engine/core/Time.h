#pragma once
// Frame time. TimeState is the frame loop's own record; Time is the read
// (and timeScale write) facade that game code uses.
#include <cstdint>

namespace engine {

class TimeState {
 public:
  double time = 0;          ///< scaled seconds since start, at the start of this frame
  double unscaledTime = 0;  ///< real seconds since start
  float deltaTime = 0;      ///< scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  long long frameCount = 0;
  bool inFixedStep = false;
};

struct Time {
  /// Inside FixedUpdate and trigger messages: the fixed step.
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static double time();
  [[nodiscard]] static double unscaledTime();
  [[nodiscard]] static float timeScale();
  /// 0 stops scaled time and fixed steps.
  static void set_timeScale(float scale);
  [[nodiscard]] static float fixedDeltaTime();
  [[nodiscard]] static long long frameCount();
  /// Real seconds since start.
  [[nodiscard]] static double realtimeSinceStartup();
};

}  // namespace engine
