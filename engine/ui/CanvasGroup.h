#pragma once
// CanvasGroup: fades and switches a whole UI subtree. The effective alpha of
// an element is the product of the alphas of the groups above it (up to and
// including the first group with ignoreParentGroups). Interactable and
// blocksRaycasts are false when any such group has them false.
//  - blocksRaycasts false: the subtree takes no taps (they reach what is
//    under it);
//  - interactable false: buttons there do not click, but still catch taps;
//  - effective alpha 0: the subtree takes no taps.
#include "engine/scene/Component.h"
#include "engine/ui/UiRevision.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

 private:
  UiRevisionMark revisionMark_;  // the UI frame's tree is found again when it is made or goes
};

/// What the enabled groups above (and on) `go` add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
[[nodiscard]] GroupState EffectiveGroupState(const GameObject& go);

}  // namespace engine
