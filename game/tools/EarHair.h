#pragma once
// EarHair: one hair (tag "Earhair"). The cutter snips it and it flies to the
// collecting point beside the patient. It has no guard against a second
// snip: touched again on its way, it is sent to a new spot and shrinks once
// more.
#include "engine/scene/Component.h"

namespace Velmora {

class EarHair : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velmora
