/*
 * Advances a wrapped step function and runs the completion callbacks in the step that finds it
 * ended. A missing step function counts as ended at once.
 */
#include "util/MyRoutine.h"

#include <utility>

namespace OstrinUtilities {
namespace {
const engine::Wait kNextFrame{};
}

MyRoutine::MyRoutine(std::shared_ptr<engine::Steps> wrapped) : logic(std::move(wrapped)) {}

MyRoutine::MyRoutine(engine::Routine wrapped) : logic(std::make_shared<engine::Routine>(std::move(wrapped))) {}

bool MyRoutine::MoveNext() {
  IsDone = !logic || !logic->MoveNext();
  if (!IsDone) return true;
  CallCompletedSelf();
  return false;
}

const engine::Wait& MyRoutine::Current() const { return logic ? logic->Current() : kNextFrame; }

void MyRoutine::Reset() {
  // Only the steps start over; callbacks already called were cleared and must be added again.
  if (logic) logic->Reset();
  IsDone = false;
}

MyRoutine& MyRoutine::OnCompleted(std::function<void()> callback) {
  if (callback) onCompleted.push_back(std::move(callback));
  return *this;
}

void MyRoutine::CallCompletedSelf() {
  // A callback may add callbacks; those wait for the next completion.
  auto callbacks = std::move(onCompleted);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before callbacks
  // can add to it.
  onCompleted.clear();
  for (auto& cb : callbacks) cb();
}

}  // namespace OstrinUtilities
