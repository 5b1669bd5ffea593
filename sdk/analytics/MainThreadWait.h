#pragma once
// Waits on the main thread's update loop: an action after seconds of real
// time (not slowed or stopped by the game's time scale), checked once per
// frame through the main-thread dispatcher.
#include <functional>

namespace Tidekit::Analytics {

/// `seconds` <= 0 runs `action` at once. Main thread.
void RunAfterRealtime(double seconds, std::function<void()> action);

}  // namespace Tidekit::Analytics
