#pragma once
// WarWaxDry: a piece of dry earwax that the ear pick knocks loose. It is not
// counted by the stage; touched, it falls under gravity.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace Velmora {

class WarWaxDry : public engine::Behaviour {
 public:
  /// Kinematic at the start. When the scene gives none, a body is made the
  /// moment the piece is knocked loose.
  engine::Ref<engine::Rigidbody> _Rigidbody;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velmora
