/*
 * Climbs from an object to its root, folding the enabled groups together: alphas 0.5 and 0.5 give
 * 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

GroupState EffectiveGroupState(const GameObject& go) {
  GroupState s;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto& owned : t->gameObject().components()) {
      auto* g = dynamic_cast<CanvasGroup*>(owned.get());
      if (!g || !g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only the climb stops; the remaining groups on this same object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine
