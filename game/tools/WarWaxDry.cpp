/*
 * Holds the piece still as a kinematic body until a collider tagged as the ear pick enters its
 * trigger, then hands it over to physics.
 */
#include "game/tools/WarWaxDry.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameTypes.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

void WarWaxDry::Start() {
  if (auto* body = _Rigidbody.get()) body->isKinematic = true;
}

void WarWaxDry::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::Earpick)) return;
  engine::Ref<Earpick> cache;
  // Once the controller's flag is set, contact no longer loosens the piece.
  if (ToolFx::StepFinished(cache)) return;
  ToolFx::Vibrate(Tidekit::Vibration::VibrationType::ImpactMedium);
  if (!_Rigidbody) _Rigidbody = &gameObject().AddComponent<engine::Rigidbody>();
  _Rigidbody->isKinematic = false;
}

}  // namespace Velmora
