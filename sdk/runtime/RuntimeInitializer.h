#pragma once
// RuntimeInitializer: the SDK's start-up sequence, run once when the
// application starts, before its first scene loads. The app calls
// InitializeBeforeSceneLoad() right after creating the engine and before the
// first LoadSceneNow.
//
// The sequence is a table of steps in a fixed order (RuntimeInitializer.cpp).
// A step may apply only under a condition (an optional manager whose
// settings exist), and a gate step (the consent flow, the ad mediation)
// runs its follow-up steps only when it reports done, which may be frames
// later. A step observer sees the name of every step as it runs.
#include <functional>
#include <string_view>
#include <vector>

namespace Tidekit {

struct StartupStep {
  using Done = std::function<void()>;
  std::string_view name;
  /// Runs the step; a gate calls `done` when its follow-up may run. A plain
  /// step ignores `done` (the sequence goes on right after it).
  std::function<void(Done done)> run;
  /// Empty: always applies. Otherwise the step (and, for a gate, only the
  /// gate itself: its follow-up still runs) is skipped when false.
  std::function<bool()> applies;
  /// Follow-up of a gate; empty for a plain step.
  std::vector<StartupStep> then;
  bool isGate = false;
};

class RuntimeInitializer {
 public:
  /// Runs the start-up sequence; later calls in the same run do nothing.
  static void InitializeBeforeSceneLoad();
  [[nodiscard]] static bool HasRun();

  /// Whether this start was a new day's login (set by the user-data step).
  static inline bool IsNewLogin = false;

  /// Called with each step's name just before the step runs (tests, logs).
  static void SetStepObserver(std::function<void(std::string_view)> observer);

  /// The sequence, in order.
  [[nodiscard]] static const std::vector<StartupStep>& Steps();

  /// Runs `steps` in order (a gate's follow-up once it reports done).
  static void Run(const std::vector<StartupStep>& steps);

  // Building blocks of the table.
  [[nodiscard]] static StartupStep Step(std::string_view name, std::function<void()> run,
                                        std::function<bool()> applies = {});
  [[nodiscard]] static StartupStep Gate(std::string_view name, std::function<void(StartupStep::Done)> run,
                                        std::vector<StartupStep> then, std::function<bool()> applies = {});
};

}  // namespace Tidekit
