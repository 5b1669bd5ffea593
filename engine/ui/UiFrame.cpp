#include "engine/ui/UiFrame.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPlacement.h"

namespace engine {
namespace {

struct Builder {
  std::vector<UiLayer>& layers;

  GroupState Combine(const GroupState& above, const GameObject& go) {
    GroupState own;
    bool ignoreParents = false;
    for (auto& owned : go.components()) {
      auto* g = dynamic_cast<CanvasGroup*>(owned.get());
      if (!g || !g->enabled()) continue;
      own.alpha *= g->alpha;
      own.interactable = own.interactable && g->interactable;
      own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
      ignoreParents = ignoreParents || g->ignoreParentGroups;
    }
    if (ignoreParents) return own;
    return {above.alpha * own.alpha, above.interactable && own.interactable,
            above.blocksRaycasts && own.blocksRaycasts};
  }

  void Visit(GameObject& go, const UiPlacement& parent, const GroupState& groupsAbove, int layer) {
    if (!go.activeSelf()) return;
    if (auto* canvas = go.GetComponent<Canvas>()) {
      if (!canvas->enabled()) return;  // a switched-off canvas hides its subtree
      if (layer < 0 || canvas->overrideSorting) {
        layers.push_back({canvas, canvas->sortingOrder, canvas->scaleFactor(), {}});
        layer = static_cast<int>(layers.size()) - 1;
      }
    }
    UiPlacement place = PlaceChild(parent, go);
    GroupState groups = Combine(groupsAbove, go);
    if (layer >= 0 && groups.alpha > 0) {
      for (auto& owned : go.components()) {
        auto* g = dynamic_cast<Graphic*>(owned.get());
        if (!g || !g->enabled()) continue;
        UiElement e;
        e.graphic = g;
        e.image = dynamic_cast<Image*>(g);
        e.text = dynamic_cast<Text*>(g);
        e.localRect = place.rect;
        e.localToScreen = place.toScreen;
        place.Corners(e.corners);
        Color tint = ButtonTintFor(*g);
        e.groupAlpha = groups.alpha;
        e.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b, g->color.a * tint.a * groups.alpha};
        e.raycastable = g->raycastTarget && groups.blocksRaycasts;
        e.interactable = groups.interactable;
        layers[static_cast<size_t>(layer)].elements.push_back(e);
      }
    }
    for (Transform* child : go.transform().children()) Visit(child->gameObject(), place, groups, layer);
  }
};

}  // namespace

bool UiElement::ContainsScreenPoint(Vector2 p) const {
  if (std::abs(glm::determinant(localToScreen)) < 1e-12f) return false;
  Vector2 local(glm::inverse(localToScreen) * Vector3(p, 1));
  return localRect.Contains(local);
}

void BuildUiFrame(Engine& engine, std::vector<UiLayer>& layers) {
  ProfileScope profiled(ProfilePhase::UiLayout);
  for (auto& l : layers) l.elements.clear();
  layers.clear();
  Builder b{layers};
  UiPlacement screen;
  screen.rect = {0, 0, static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)};
  for (auto& go : engine.objects())
    if (!go->transform().parent() && !go->isPendingDestroy()) b.Visit(*go, screen, GroupState{}, -1);
  std::stable_sort(layers.begin(), layers.end(),
                   [](const UiLayer& a, const UiLayer& c) { return a.sortingOrder < c.sortingOrder; });
}

const UiElement* HitTest(const std::vector<UiLayer>& layers, Vector2 p) {
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    for (auto e = layer->elements.rbegin(); e != layer->elements.rend(); ++e)
      if (e->raycastable && e->ContainsScreenPoint(p)) return &*e;
  return nullptr;
}

}  // namespace engine
