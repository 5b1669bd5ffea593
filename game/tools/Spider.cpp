/*
 * Drives the spider's view along the wall by casting a ray from the centre through the guide. Each
 * Update places the view at the MovePosition stored by the previous one, then computes the next
 * and turns the view towards it.
 */
#include "game/tools/Spider.h"

#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

// Update moves the view and not this object, so the view's position is where the spider is seen.
engine::Vector3 Spider::CatchPosition() const {
  if (auto* view = SpiderView.get()) return view->transform().position();
  return transform().position();
}

void Spider::Start() {
  if (auto* a = Animator.get()) a->Play("walk");
  // Gives the first Update a valid place to put the view.
  if (auto* view = SpiderView.get()) MovePosition = view->transform().position();
}

void Spider::Update() {
  if (NoTrigger) return;
  engine::Ref<Earpick> cache;
  if (ToolFx::StepFinished(cache)) return;
  if (auto* a = Animator.get())
    if (a->IsInState("idle")) a->Play("walk");
  engine::GameObject* guide = _OvalMove.get();
  engine::GameObject* centre = CenterPositionObject.get();
  engine::GameObject* view = SpiderView.get();
  if (guide == nullptr || centre == nullptr || view == nullptr) return;
  const engine::Vector3 k = centre->transform().position();
  const engine::Vector3 v = guide->transform().position() - k;
  const float length = glm::length(v);
  const engine::Vector3 u = length > 1e-5f ? v / length : engine::Vector3(0);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(k, u, hit, WallRayLength, _WallLayerMask)) return;
  if (auto* marker = _BugPosition.get()) marker->transform().set_position(hit.point);
  view->transform().set_position(MovePosition);
  // With the wall 5 from the centre, the guide 2 away and _DebugParam 1, the spider runs 3 from
  // the centre. Passing -v as up turns its back to the centre.
  MovePosition = hit.point - v * _DebugParam;
  view->transform().LookAt(MovePosition, -v);
}

}  // namespace Velmora
