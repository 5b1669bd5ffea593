#pragma once
// LaserTherapyTool: the tool of laser steps. While its beam touches a wart it
// fires (beam, sparks, the Laser sound); the beam's collider blinks off for
// one frame every 0.25 s so that a wart under it registers a fresh contact.
// Horizontal drag turns it about its local z axis (Earpick).
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/CycleTimer.h"
#include "game/tools/ToolBehaviour.h"

namespace engine {
class CapsuleCollider;
class LineRenderer;
class ParticleEffect;
}  // namespace engine

namespace Velmora {

class LaserTherapyTool : public ToolBehaviour {
 public:
  static constexpr float CycleLaser = 0.25f;

  /// Per skin: the beam's contact collider (tag "LaserPick"), the burn
  /// sparks, the beam's look.
  std::vector<engine::Ref<engine::CapsuleCollider>> _Colliders;
  std::vector<engine::Ref<engine::ParticleEffect>> _ParticleSystems;
  std::vector<engine::Ref<engine::GameObject>> _LaserViews;
  /// The dashed aiming line.
  std::vector<engine::Ref<engine::LineRenderer>> _LineRenderers;
  engine::Ref<engine::GameObject> _LineBegin;
  engine::Ref<engine::GameObject> _LineEnd;
  bool EnabledLine = true;
  float Move = 0;
  float _MoveDistance = 2;
  float _MoveSpeed = 2;
  CycleTimer CycleLaserTimer{CycleLaser};

  void EnableLaser();
  void DisableLaser();
  void LaserOn();
  void LaserOff();
  void LaserParticleOn();
  void LaserParticleOff();
  void NextSkin() override;
  [[nodiscard]] StageType GetStageType() const override { return StageType::Laser; }
  [[nodiscard]] engine::CapsuleCollider* CurrentCollider() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void AfterSetSkin() override { DisableLaser(); }
};

}  // namespace Velmora
