#pragma once
// NewSkinView: the 3D preview of a clinic-room item on a rotating shine,
// with a sparkle, under SkinGetUI's buttons.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class ParticleEffect;
}  // namespace engine

namespace Velmora {

class NewSkinView : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _Chair;
  engine::Ref<engine::GameObject> _Clock;
  engine::Ref<engine::GameObject> _Curtain;
  engine::Ref<engine::GameObject> _Desk;
  engine::Ref<engine::GameObject> _Locker;
  engine::Ref<engine::GameObject> _MedicalTrolley;
  engine::Ref<engine::GameObject> _MovablePC;
  engine::Ref<engine::GameObject> _PC;
  engine::Ref<engine::GameObject> _Trash;
  engine::Ref<engine::GameObject> _ShineBG;
  engine::Ref<engine::ParticleEffect> _Kirakira;

  float AngleSpeed = 90.0f;
  engine::Vector3 CameraPos{1.0f, 1.6f, 27.0f};
  bool EnabledUpdate = false;
  engine::Ref<engine::GameObject> SelectedSkin;

  /// Reveals a clinic-room item; None reveals nothing.
  void StartView(ClinicRoomSkin skin);
  /// Camera back; the screen and the view hidden.
  void Hide();
  [[nodiscard]] engine::GameObject* Preview(ClinicRoomSkin skin) const;

  void Update() override;
};

}  // namespace Velmora
