/*
 * Routes presses and releases to buttons, answers casts at screen points and keeps the ordered
 * list of outermost canvases. Process lays the UI out into layers_ and hit-tests that, while casts
 * use a layout of their own, shared until the frame or scene revision changes. The pressed button
 * is carried from press to release in a Ref. Canvases join and leave through AddCanvas and
 * RemoveCanvas, which bump the hierarchy revision so that the outermost list is rebuilt when next
 * asked for.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A tap on a graphic goes to the first live Button on its object or above,
// interactable or not (a switched-off button still swallows the tap).
Button* ButtonAbove(const Graphic* g) {
  if (!g) return nullptr;
  for (const Transform* t = &g->transform(); t; t = t->parent())
    for (auto& owned : t->gameObject().components())
      if (auto* b = dynamic_cast<Button*>(owned.get()); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::current() { return Engine::Current().events(); }

const TextMeasurer& EventSystem::textMeasurer() const {
  // Static because the function returns a reference, which must outlive the call.
  static const MonospaceTextMeasurer fallback;
  return measurer_ ? *measurer_ : fallback;
}

Button* EventSystem::pressedButton() const { return pressedButton_.get(); }

void EventSystem::Process() {
  InputState& in = engine_.input();
  BuildUiFrame(engine_, layers_);
  pointerOverUI_ = HitTest(layers_, in.position()) != nullptr;

  if (in.pressedThisFrame()) {
    // A button still held from an earlier press is let go first, or it would stay tinted as
    // pressed.
    if (Button* old = pressedButton_.get()) old->OnPointerUp();
    pressedButton_ = nullptr;
    // Tests where the press happened, since the pointer may have moved on within the frame.
    const UiElement* hit = HitTest(layers_, in.pressPosition());
    pressOverUI_ = hit != nullptr;
    Button* b = hit ? ButtonAbove(hit->graphic) : nullptr;
    if (enabled_ && b && b->IsInteractable()) {
      pressedButton_ = b;
      b->OnPointerDown();
    }
  }
  // A separate test after the press, so a press and release within one frame still click.
  if (in.releasedThisFrame()) {
    Button* pressed = pressedButton_.get();
    // Cleared before the calls below, so a click listener that asks for pressedButton gets null.
    pressedButton_ = nullptr;
    if (pressed) {
      pressed->OnPointerUp();
      const UiElement* hit = HitTest(layers_, in.position());
      if (enabled_ && hit && ButtonAbove(hit->graphic) == pressed) pressed->OnPointerClick();
    }
  }
}

Graphic* EventSystem::RaycastGraphic(Vector2 screenPoint) {
  const long long frame = engine_.time().frameCount;
  if (raycastFrame_ != frame || raycastRevision_ != ObjectRegistry::SceneRevision()) {
    // Fills raycastLayers_ and not layers_, so a cast made by a click listener leaves the layout
    // Process is using untouched.
    BuildUiFrame(engine_, raycastLayers_);
    raycastFrame_ = frame;
    raycastRevision_ = ObjectRegistry::SceneRevision();
    ++raycastLayouts_;
  }
  const UiElement* hit = HitTest(raycastLayers_, screenPoint);
  return hit ? hit->graphic : nullptr;
}

void EventSystem::AddCanvas(Canvas& canvas) {
  canvases_.push_back(&canvas);
  ObjectRegistry::BumpHierarchyRevision();
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  ObjectRegistry::BumpHierarchyRevision();
}

const std::vector<Canvas*>& EventSystem::OutermostCanvases() {
  if (outermostRevision_ == ObjectRegistry::HierarchyRevision()) return outermost_;
  outermostRevision_ = ObjectRegistry::HierarchyRevision();
  // Each outermost canvas with its place in the tree: the index of its root
  // among the engine's objects, then the sibling index at each level.
  struct Placed {
    Canvas* canvas;
    std::vector<size_t> path;
  };
  std::vector<Placed> found;
  std::vector<const GameObject*> roots;
  for (Canvas* c : canvases_) {
    bool outermost = true;
    // Any Canvas component above rules this one out, enabled or not.
    for (const Transform* t = c->transform().parent(); t && outermost; t = t->parent())
      outermost = t->gameObject().GetComponent<Canvas>() == nullptr;
    if (!outermost) continue;
    Placed p{c, {}};
    const Transform* t = &c->transform();
    // Indices are gathered from the canvas upwards and then reversed. A canvas that is child 2 of
    // child 1 of root object 4 gathers 2, 1, 0, which turns into 0, 1, 2 and finally 4, 1, 2.
    for (; t->parent(); t = t->parent()) p.path.push_back(static_cast<size_t>(t->GetSiblingIndex()));
    p.path.push_back(0);  // the root's index, filled in below
    std::reverse(p.path.begin(), p.path.end());
    roots.push_back(&t->gameObject());
    found.push_back(std::move(p));
  }
  std::vector<const GameObject*> sortedRoots = roots;
  // Sorted by address only to allow binary search in one pass over the objects; the address order
  // does not reach the result.
  std::sort(sortedRoots.begin(), sortedRoots.end());
  std::vector<size_t> rootIndex(sortedRoots.size(), 0);
  const auto& objects = engine_.objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    auto it = std::lower_bound(sortedRoots.begin(), sortedRoots.end(), objects[i].get());
    if (it != sortedRoots.end() && *it == objects[i].get())
      rootIndex[static_cast<size_t>(it - sortedRoots.begin())] = i;
  }
  for (size_t k = 0; k < found.size(); ++k) {
    // Canvases sharing a root put it in the list more than once, but lower_bound finds the first
    // copy in both searches, so they get the same index.
    auto it = std::lower_bound(sortedRoots.begin(), sortedRoots.end(), roots[k]);
    found[k].path[0] = rootIndex[static_cast<size_t>(it - sortedRoots.begin())];
  }
  // Paths compare level by level, so 1, 5 comes before 2, 0. Two canvases on one object have equal
  // paths and keep their creation order.
  std::stable_sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) { return a.path < b.path; });
  outermost_.clear();
  for (const Placed& p : found) outermost_.push_back(p.canvas);
  return outermost_;
}

Button* EventSystem::RaycastButton(Vector2 screenPoint) { return ButtonAbove(RaycastGraphic(screenPoint)); }

}  // namespace engine
