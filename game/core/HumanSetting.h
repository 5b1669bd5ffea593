#pragma once
// HumanSetting: one character model of the patient — its body and face
// animators and its material switcher.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}

namespace Velmora {

class BaseCharacter;

class HumanSetting : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> BodyAnimator;
  engine::Ref<engine::Animator> FaceAnimator;
  engine::Ref<Velmora::BaseCharacter> BaseCharacter;

  void Show();
  void Hide();
};

}  // namespace Velmora
