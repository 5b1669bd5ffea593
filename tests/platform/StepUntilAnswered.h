#pragma once
// The desktop services answer on their own threads, in real time: step the
// host until `done` holds or `maxRealSeconds` of wall time pass.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/TestHost.h"

namespace platformtest {

inline bool StepUntilAnswered(engine::TestHost& host, const std::function<bool()>& done, double maxRealSeconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
  while (std::chrono::steady_clock::now() < end) {
    host.Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace platformtest
