/*
 * Carries a flake of wax from the ear wall to the swab. The first Update settles it on the wall;
 * later a swab contact or the solo check calls MoveToCottonSwab, and _IsGet keeps both from
 * collecting it twice. Reparenting to the tip lowers the old group's child count, which is how the
 * last flake notices that it is alone.
 */
#include "game/tools/Porokuso.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/GameTypes.h"
#include "game/core/MySoundManager.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

CottonSwab* Porokuso::Swab() const {
  if (auto* s = _CottonSwab.get()) return s;
  engine::Ref<Earpick> cache;
  if (Earpick* e = ToolFx::Controller(cache)) return e->CottonSwab.get();
  return nullptr;
}

// A missing gold material returns false early, so a renderer without a material can't match it as
// null against null.
bool Porokuso::IsGold() const {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  GameMaster* gm = ToolFx::Master();
  if (renderer == nullptr || gm == nullptr || !gm->GoldMaterial()) return false;
  return renderer->sharedMaterial() == gm->GoldMaterial();
}

bool Porokuso::IsCottonSwabChild() const {
  CottonSwab* swab = Swab();
  engine::Transform* parent = transform().parent();
  return swab != nullptr && swab->_Collider && parent == &swab->_Collider->transform();
}

void Porokuso::InitPosition() {
  engine::Vector3 down = -transform().up();
  const float length = glm::length(down);
  // A vector too short to normalise becomes zero instead of being divided by almost nothing. If
  // the ray hits nothing, the flake stays where it is.
  down = length < 1e-5f ? engine::Vector3(0) : down / length;
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(transform().position(), down, hit, engine::Physics::kInfinity, _WallLayerMask))
    transform().set_position(hit.point);
}

bool Porokuso::CheckSoloKuso() const {
  engine::Transform* parent = transform().parent();
  return !IsCottonSwabChild() && parent != nullptr && parent->childCount() == 1;
}

void Porokuso::MoveToCottonSwab() {
  _IsGet = true;
  CottonSwab* swab = Swab();
  engine::CapsuleCollider* tip = swab ? swab->_Collider.get() : nullptr;
  // With no tip to stick to, the flake still counts as collected: it leaves its group and is
  // hidden.
  if (tip == nullptr) {
    ToolFx::LeaveStage(gameObject());
    gameObject().SetActive(false);
    return;
  }
  transform().SetParent(&tip->transform(), true);
  const engine::Vector3 c = tip->center;
  const engine::Vector3 s = ToolFx::InsideUnitSphere();
  ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactLight);
  ToolFx::Play(IsGold() ? &MySoundManager::EarwaxGold : &MySoundManager::Earwax);
  const std::string& n = gameObject().name();
  if (n == "prokuso" || n == "prokuso.001" || n == "prokuso.003") {
    gameObject().SetActive(false);
    engine::Destroy(gameObject());
    return;
  }
  // The target is in the tip's local space, as the flake is already its child. A random offset of
  // up to 0.8 around the collider's centre spreads the flakes: s = (0.5, 0, 0) lands 0.4 to the
  // side.
  engine::tween::LocalMove(transform(), c + s * 0.8f, 1.0f);
}

void Porokuso::Update() {
  if (!Initialized) {
    Initialized = true;
    InitPosition();
  }
  if (!_IsGet && CheckSoloKuso()) MoveToCottonSwab();
}

void Porokuso::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::CottonSwab) || _IsGet) return;
  engine::Ref<Earpick> cache;
  if (ToolFx::StepFinished(cache)) return;
  MoveToCottonSwab();
}

}  // namespace Velmora
