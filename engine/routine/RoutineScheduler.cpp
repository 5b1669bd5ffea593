/*
 * Steps routines and decides when each may go on. Starting one runs its first step at once and
 * stores it only if it has more to do; Update then walks the stored entries and advances those
 * that are alive and whose wait is over. Stopping only clears the shared running flag, and the
 * entry is erased at the end of a walk. Routines started during a walk wait in a second list, so
 * the list being walked never changes size under it.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Absorbs rounding in summed frame times: a wait due at 0.5 is over at 0.4999995.
constexpr double kTimeEpsilon = 1e-6;
}

bool RoutineScheduler::Alive(const Entry& e) const {
  if (!e.state->running) return false;
  // An empty weak pointer and an expired one both lock to null, so the flag tells a top-level
  // routine from one whose parent entry is gone.
  if (e.hasParent) {
    auto parent = e.parent.lock();
    if (!parent || !parent->running) return false;
  }
  Behaviour* h = e.host.get();
  return h != nullptr && !h->isDestroyRequested() && h->gameObject().activeInHierarchy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, std::shared_ptr<Steps> steps) {
  Entry e;
  e.host = &host;
  e.steps = std::move(steps);
  return StartEntry(std::move(e));
}

void RoutineScheduler::Clear() {
  if (!walking_) {
    entries_.clear();
    pending_.clear();
    return;
  }
  // The walk is inside one of these routines: stop them all and let the walk
  // drop them when it ends.
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list) e.state->running = false;
}

RoutineHandle RoutineScheduler::StartEntry(Entry e) {
  e.state = std::make_shared<RoutineHandle::State>();
  RoutineHandle handle(e.state);
  if (!Advance(e)) {
    e.state->running = false;
    return handle;
  }
  if (walking_) {
    pending_.push_back(std::move(e));
  } else {
    entries_.push_back(std::move(e));
  }
  return handle;
}

bool RoutineScheduler::Advance(Entry& e) {
  // Noted before the step, so Update does not step the entry again in the frame it was started or
  // advanced.
  e.lastFrame = time_.frameCount;
  if (!e.steps->MoveNext()) return false;
  const Wait& w = e.steps->Current();
  e.kind = w.kind;
  e.predicate = nullptr;
  e.child.reset();
  switch (w.kind) {
    case Wait::Kind::NextFrame: break;
    case Wait::Kind::Seconds: e.resumeAt = time_.time + w.seconds; break;
    case Wait::Kind::SecondsRealtime: e.resumeAt = time_.unscaledTime + w.seconds; break;
    case Wait::Kind::Until:
      e.predicate = w.predicate;
      // Checked at once: a predicate that already holds lets the next step run now.
      if (!e.predicate || e.predicate()) return Advance(e);
      break;
    case Wait::Kind::Nested: {
      if (!w.nested) return Advance(e);
      Entry nested;
      nested.host = e.host;
      nested.steps = w.nested;
      nested.parent = e.state;
      nested.hasParent = true;
      // The child's first step runs in this call. Outside a walk the child is stored ahead of its
      // parent, so the parent can go on in the frame the child ends; a child started during a walk
      // is stored behind it, and the parent notices one frame later.
      RoutineHandle child = StartEntry(std::move(nested));
      // A child that ended in its first step costs no frame: the parent takes its next step now.
      if (!child.IsRunning()) return Advance(e);
      // The child's state is kept alive by its own entry; watch it weakly.
      auto childState = std::make_shared<RoutineHandle>(child);
      e.predicate = [childState] { return !childState->IsRunning(); };
      e.kind = Wait::Kind::Until;
      break;
    }
  }
  return true;
}

bool RoutineScheduler::Ready(Entry& e) const {
  switch (e.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::Seconds: return time_.time + kTimeEpsilon >= e.resumeAt;
    case Wait::Kind::SecondsRealtime: return time_.unscaledTime + kTimeEpsilon >= e.resumeAt;
    case Wait::Kind::Until:
    case Wait::Kind::Nested: return !e.predicate || e.predicate();
  }
  return true;
}

void RoutineScheduler::Update() {
  walking_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // This reference survives the step below because anything the step starts goes to pending_ and
    // cannot reallocate entries_.
    Entry& e = entries_[i];
    if (!e.state->running) continue;
    if (!Alive(e)) {
      e.state->running = false;
      continue;
    }
    if (e.lastFrame == time_.frameCount) continue;  // stepped already this frame
    if (!Ready(e)) continue;
    if (!Advance(e)) e.state->running = false;
  }
  // Still "walking" while ended routines are dropped: their destructors may
  // start routines, which must not land in the list being erased.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.state->running; }),
                 entries_.end());
  walking_ = false;
  for (auto& p : pending_) entries_.push_back(std::move(p));
  pending_.clear();
}

void RoutineScheduler::StopAll(const Behaviour& host) {
  for (auto* list : {&entries_, &pending_}) {
    for (auto& e : *list) {
      if (e.host.get() == &host) e.state->running = false;
    }
  }
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list) n += e.state->running ? 1 : 0;
  return n;
}

}  // namespace engine
