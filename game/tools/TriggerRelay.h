#pragma once
// TriggerRelay: passes the trigger messages of a child's collider on to a
// behaviour of its tool or target, so a contact volume can sit on a moving
// or turning part without a physics body to gather it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Velmora {

class TriggerRelay : public engine::Behaviour {
 public:
  engine::Ref<engine::Behaviour> target;

  void OnTriggerEnter(engine::Collider& other) override {
    if (auto* t = target.get(); t != nullptr && t->isActiveAndEnabled()) t->OnTriggerEnter(other);
  }
  void OnTriggerStay(engine::Collider& other) override {
    if (auto* t = target.get(); t != nullptr && t->isActiveAndEnabled()) t->OnTriggerStay(other);
  }
  void OnTriggerExit(engine::Collider& other) override {
    if (auto* t = target.get(); t != nullptr && t->isActiveAndEnabled()) t->OnTriggerExit(other);
  }
};

}  // namespace Velmora
