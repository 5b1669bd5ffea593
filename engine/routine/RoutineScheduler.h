#pragma once
// Runs every started routine once per frame, after Update, on the waits it
// named. Routines are owned here; a routine whose host is gone, inactive or
// whose handle was stopped is dropped before its next step.
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {

class Behaviour;
class TimeState;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}

  /// Runs the first step now and keeps the routine if it goes on.
  RoutineHandle Start(Behaviour& host, std::shared_ptr<Steps> steps);
  /// The routine phase of a frame.
  void Update();
  void StopAll(const Behaviour& host);
  /// Drops every routine (end of the run). Safe from inside a routine.
  void Clear();
  [[nodiscard]] size_t RunningCount() const;

 private:
  struct Entry {
    Ref<Behaviour> host;
    std::shared_ptr<Steps> steps;
    std::shared_ptr<RoutineHandle::State> state;
    Wait::Kind kind = Wait::Kind::NextFrame;
    double resumeAt = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineHandle::State> child;
    // A step function waited for by another routine ends with it.
    std::weak_ptr<RoutineHandle::State> parent;
    bool hasParent = false;
    long long lastFrame = -1;
  };
  RoutineHandle StartEntry(Entry e);
  // Runs one step of `e` and records its wait; false when it ended.
  bool Advance(Entry& e);
  bool Ready(Entry& e) const;
  bool Alive(const Entry& e) const;

  const TimeState& time_;
  std::vector<Entry> entries_;
  std::vector<Entry> pending_;  // started while the list is being walked
  bool walking_ = false;
};

}  // namespace engine
