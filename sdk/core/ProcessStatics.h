#pragma once
// Process-wide state of the SDK (loaded settings objects, the dispatcher's
// queues, loaded stores, the start-up flag) lives for the whole run. A test
// binary runs many runs in one process; ResetAll() brings every registered
// piece back to its state at process start. Register may be called from any
// thread; ResetAll from the main thread between runs.
#include <functional>

namespace Tidekit {

class ProcessStatics {
 public:
  /// Registers `reset` under `key` (any address unique to the owner);
  /// registering the same key again replaces the function.
  static void Register(const void* key, std::function<void()> reset);
  /// Runs every registered reset, in registration order.
  static void ResetAll();
};

}  // namespace Tidekit
