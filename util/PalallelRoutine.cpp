/*
 * Steps a group of routines together: each pass advances the unfinished members, then tests the
 * whole list, so callbacks run in the pass that finishes the last one.
 */
#include "util/PalallelRoutine.h"

#include <utility>

namespace OstrinUtilities {

PalallelRoutine::PalallelRoutine(std::shared_ptr<MyRoutine> first) {
  if (first) logics.push_back(std::move(first));
}

PalallelRoutine& PalallelRoutine::Join(std::shared_ptr<MyRoutine> logic) {
  if (logic) logics.push_back(std::move(logic));
  return *this;
}

PalallelRoutine& PalallelRoutine::OnCompleted(std::function<void()> callback) {
  if (callback) onCompleted.push_back(std::move(callback));
  return *this;
}

bool PalallelRoutine::IsDone() const {
  for (auto& l : logics)
    if (!l->IsDone) return false;
  return true;
}

bool PalallelRoutine::MoveNext() {
  // By index: a member's callback may Join another member.
  for (size_t i = 0; i < logics.size(); ++i) {
    // The copied pointer stays valid if a Join inside MoveNext reallocates the vector.
    auto member = logics[i];
    if (!member->IsDone) member->MoveNext();
  }
  if (!IsDone()) return true;
  // Moved out first, so a callback that registers another cannot disturb this loop.
  auto callbacks = std::move(onCompleted);
  onCompleted.clear();
  for (auto& cb : callbacks) cb();
  return false;
}

const engine::Wait& PalallelRoutine::Current() const {
  static const engine::Wait kNextFrame{};
  return logics.empty() ? kNextFrame : logics.front()->Current();
}

// Callbacks already run are not restored; register them again before a rerun.
void PalallelRoutine::Reset() {
  for (auto& l : logics) l->Reset();
}

}  // namespace OstrinUtilities
