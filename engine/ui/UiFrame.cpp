#include "engine/ui/UiFrame.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiRevision.h"

namespace engine {

// --- The tree the frame walks ----------------------------------------------------------

// One object of a canvas subtree, in hierarchy order (a node's subtree is
// the nodes after it up to `end`), with its UI components as found when the
// tree was last made. The children of an object that was inactive then are
// left out (`expanded` false) until it is shown.
struct UiTreeNode {
  GameObject* go = nullptr;
  const Transform* transform = nullptr;
  Canvas* canvas = nullptr;       // the first Canvas on the object
  RectTransform* rect = nullptr;  // its RectTransform
  uint32_t firstGroup = 0, groupCount = 0;
  uint32_t firstGraphic = 0, graphicCount = 0;
  uint32_t end = 0;
  bool expanded = true;
};

struct UiTreeGraphic {
  Graphic* graphic = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  // The Buttons on the graphic's object and above, nearest first: the first
  // one aimed at the graphic tints it.
  uint32_t firstButton = 0, buttonCount = 0;
};

// The tree holds while no UI component is made or destroyed and the
// outermost canvases stay the same; the walk of each frame checks that the
// children of every object it visits are still the ones kept (objects made,
// destroyed or moved), and the tree is made again when they are not.
struct UiTree {
  uint64_t componentRevision = 0;
  std::vector<Canvas*> canvases;
  std::vector<UiTreeNode> nodes;
  std::vector<CanvasGroup*> groups;
  std::vector<UiTreeGraphic> graphics;
  std::vector<Button*> buttons;
  std::vector<uint32_t> roots;  // the node of each outermost canvas, in their order

  [[nodiscard]] bool Current(const std::vector<Canvas*>& outermost) const {
    return componentRevision == UiComponentRevision::Current() && canvases == outermost;
  }

  void Make(const std::vector<Canvas*>& outermost) {
    nodes.clear();
    groups.clear();
    graphics.clear();
    buttons.clear();
    roots.clear();
    for (Canvas* canvas : outermost) {
      roots.push_back(static_cast<uint32_t>(nodes.size()));
      Flatten(canvas->gameObject());
    }
    canvases = outermost;
    componentRevision = UiComponentRevision::Current();
  }

 private:
  void Flatten(GameObject& go) {
    const size_t k = nodes.size();
    nodes.emplace_back();
    UiTreeNode n;
    n.go = &go;
    n.transform = &go.transform();
    n.firstGroup = static_cast<uint32_t>(groups.size());
    n.firstGraphic = static_cast<uint32_t>(graphics.size());
    for (auto& owned : go.components()) {
      Component* c = owned.get();
      if (auto* canvas = dynamic_cast<Canvas*>(c)) {
        if (!n.canvas) n.canvas = canvas;
      } else if (auto* rt = dynamic_cast<RectTransform*>(c)) {
        if (!n.rect) n.rect = rt;
      } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        groups.push_back(group);
      } else if (auto* g = dynamic_cast<Graphic*>(c)) {
        UiTreeGraphic tg{g, dynamic_cast<Image*>(g), dynamic_cast<Text*>(g), static_cast<uint32_t>(buttons.size()), 0};
        for (const Transform* t = &go.transform(); t; t = t->parent())
          for (auto& above : t->gameObject().components())
            if (auto* b = dynamic_cast<Button*>(above.get())) buttons.push_back(b);
        tg.buttonCount = static_cast<uint32_t>(buttons.size()) - tg.firstButton;
        graphics.push_back(tg);
      }
    }
    n.groupCount = static_cast<uint32_t>(groups.size()) - n.firstGroup;
    n.graphicCount = static_cast<uint32_t>(graphics.size()) - n.firstGraphic;
    n.expanded = go.activeSelf();
    if (n.expanded)
      for (Transform* child : go.transform().children()) Flatten(child->gameObject());
    n.end = static_cast<uint32_t>(nodes.size());
    nodes[k] = n;
  }
};

void UiTreeFree::operator()(UiTree* tree) const { delete tree; }

namespace {

struct Builder {
  const UiTree& tree;
  std::vector<UiLayer>& layers;
  size_t used = 0;     // layers filled this build; the rest are last build's, kept for their capacity
  bool stale = false;  // an object's children are not the ones the tree keeps

  int NewLayer(Canvas& canvas) {
    if (used == layers.size()) layers.emplace_back();
    UiLayer& l = layers[used];
    l.canvas = &canvas;
    l.sortingOrder = canvas.sortingOrder;
    l.scaleFactor = canvas.scaleFactor();
    l.elements.clear();
    return static_cast<int>(used++);
  }

  // The groups on the ancestors of `go`, combined from the root down.
  GroupState Above(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    if (!parent) return GroupState{};
    return CombineWithGroupsOf(Above(parent->gameObject()), parent->gameObject());
  }

  static GroupState CombineWithGroupsOf(const GroupState& above, const GameObject& go) {
    GroupState own;
    bool ignoreParents = false;
    for (auto& owned : go.components()) {
      auto* g = dynamic_cast<CanvasGroup*>(owned.get());
      if (!g) continue;
      AddGroup(*g, own, ignoreParents);
    }
    return Combined(above, own, ignoreParents);
  }

  static void AddGroup(const CanvasGroup& g, GroupState& own, bool& ignoreParents) {
    if (!g.enabled()) return;
    own.alpha *= g.alpha;
    own.interactable = own.interactable && g.interactable;
    own.blocksRaycasts = own.blocksRaycasts && g.blocksRaycasts;
    ignoreParents = ignoreParents || g.ignoreParentGroups;
  }

  static GroupState Combined(const GroupState& above, const GroupState& own, bool ignoreParents) {
    if (ignoreParents) return own;
    return {above.alpha * own.alpha, above.interactable && own.interactable,
            above.blocksRaycasts && own.blocksRaycasts};
  }

  [[nodiscard]] Color TintOf(const UiTreeGraphic& tg) const {
    for (uint32_t b = tg.firstButton; b < tg.firstButton + tg.buttonCount; ++b)
      if (tree.buttons[b]->tintTarget() == tg.graphic) return tree.buttons[b]->currentTint();
    return Color::White();
  }

  // Lays out node k and its subtree; returns the node after the subtree.
  // Node k is known to be live: it is an outermost canvas, or its parent's
  // children were checked against the tree.
  uint32_t Visit(uint32_t k, const UiPlacement& parent, const GroupState& groupsAbove, int layer) {
    const UiTreeNode& n = tree.nodes[k];
    if (!n.go->activeSelf()) return n.end;
    const std::vector<Transform*>& children = n.transform->children();
    if (!n.expanded && !children.empty()) {
      stale = true;
      return n.end;
    }
    if (Canvas* canvas = n.canvas) {
      if (!canvas->enabled()) return n.end;  // a switched-off canvas hides its subtree
      if (layer < 0 || canvas->overrideSorting) layer = NewLayer(*canvas);
    }
    UiPlacement place = PlaceChild(parent, *n.go, n.canvas, n.rect);
    GroupState own;
    bool ignoreParents = false;
    for (uint32_t g = n.firstGroup; g < n.firstGroup + n.groupCount; ++g) AddGroup(*tree.groups[g], own, ignoreParents);
    const GroupState groups = Combined(groupsAbove, own, ignoreParents);
    if (layer >= 0 && groups.alpha > 0) {
      for (uint32_t gi = n.firstGraphic; gi < n.firstGraphic + n.graphicCount; ++gi) {
        const UiTreeGraphic& tg = tree.graphics[gi];
        Graphic* g = tg.graphic;
        if (!g->enabled()) continue;
        UiElement e;
        e.graphic = g;
        e.image = tg.image;
        e.text = tg.text;
        e.localRect = place.rect;
        e.localToScreen = place.toScreen;
        place.Corners(e.corners);
        Color tint = TintOf(tg);
        e.groupAlpha = groups.alpha;
        e.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b, g->color.a * tint.a * groups.alpha};
        e.raycastable = g->raycastTarget && groups.blocksRaycasts;
        e.interactable = groups.interactable;
        layers[static_cast<size_t>(layer)].elements.push_back(e);
      }
    }
    size_t child = 0;
    for (uint32_t c = k + 1; c < n.end && !stale; ++child) {
      if (child == children.size() || children[child] != tree.nodes[c].transform) {
        stale = true;
        break;
      }
      c = Visit(c, place, groups, layer);
    }
    if (child != children.size()) stale = true;
    return n.end;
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
  EventSystem& events = engine.events();
  const std::vector<Canvas*>& outermost = events.OutermostCanvases();
  if (!events.uiTree_) events.uiTree_.reset(new UiTree);
  UiTree& tree = *events.uiTree_;
  if (!tree.Current(outermost)) tree.Make(outermost);
  Builder b{tree, layers};
  UiPlacement screen;
  screen.rect = {0, 0, static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)};
  // Only the subtrees of the outermost canvases can draw; they are visited
  // in hierarchy order, each with the activity and groups of what is above.
  // A walk that finds the tree out of date makes it again and starts over.
  for (int attempt = 0; attempt < 2; ++attempt) {
    b.used = 0;
    b.stale = false;
    for (size_t r = 0; r < outermost.size() && !b.stale; ++r) {
      GameObject& go = outermost[r]->gameObject();
      if (go.transform().root().gameObject().isPendingDestroy()) continue;
      bool shown = true;
      for (const Transform* t = go.transform().parent(); t && shown; t = t->parent())
        shown = t->gameObject().activeSelf();
      if (shown) b.Visit(tree.roots[r], screen, b.Above(go), -1);
    }
    if (!b.stale) break;
    tree.Make(outermost);
  }
  layers.resize(b.used);
  // Stable by sortingOrder, in place: equal orders keep hierarchy order.
  for (size_t i = 1; i < layers.size(); ++i)
    for (size_t j = i; j > 0 && layers[j - 1].sortingOrder > layers[j].sortingOrder; --j)
      std::swap(layers[j - 1], layers[j]);
}

const UiElement* HitTest(const std::vector<UiLayer>& layers, Vector2 p) {
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    for (auto e = layer->elements.rbegin(); e != layer->elements.rend(); ++e)
      if (e->raycastable && e->ContainsScreenPoint(p)) return &*e;
  return nullptr;
}

}  // namespace engine
