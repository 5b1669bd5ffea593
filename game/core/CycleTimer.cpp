/*
 * Restarting drops the overshoot: with cycle 1, a Timer of -0.3 becomes 1, not 0.7.
 */
#include "game/core/CycleTimer.h"

namespace Velmora {

bool CycleTimer::Check(float time) {
  Timer -= time;
  return IsCycle();
}

bool CycleTimer::IsCycle() {
  if (Timer < 0) {
    Timer = cycle_;
    return true;
  }
  return false;
}

}  // namespace Velmora
