#pragma once
// PalallelRoutine: runs several MyRoutines side by side as one step function.
// Each step advances every member that is not done yet, in list order; when
// all are done it calls its completion callbacks once, clears them and ends.
// Until then it waits for what its first member named, so the first member
// sets the pace of all of them.
//
//   auto both = std::make_shared<PalallelRoutine>(OTUtilities::FloatLerp(0.5f, fadeIn));
//   both->Join(OTUtilities::FloatLerp(0.5f, slide)).OnCompleted(showButtons);
//   behaviour.StartRoutine(both);
#include <functional>
#include <memory>
#include <vector>

#include "util/MyRoutine.h"

namespace OstrinUtilities {

class PalallelRoutine final : public engine::Steps {
 public:
  explicit PalallelRoutine(std::shared_ptr<MyRoutine> first);

  /// Appends a member; returns this routine so that calls chain.
  PalallelRoutine& Join(std::shared_ptr<MyRoutine> logic);
  PalallelRoutine& OnCompleted(std::function<void()> callback);

  bool MoveNext() override;
  /// What the first member's last step asked to wait for.
  [[nodiscard]] const engine::Wait& Current() const override;
  /// Resets every member.
  void Reset() override;
  /// Every member is done.
  [[nodiscard]] bool IsDone() const;

  std::vector<std::shared_ptr<MyRoutine>> logics;
  std::vector<std::function<void()>> onCompleted;
};

}  // namespace OstrinUtilities
