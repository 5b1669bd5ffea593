#pragma once
// Disinfect: the spray of disinfect steps. While its nozzle's volume touches
// a pimple it sprays (mist, the Hose sound); the volume blinks off for one
// frame every 0.25 s so a pimple under it registers a fresh contact.
// Horizontal drag turns it about its local z axis (Earpick).
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/CycleTimer.h"
#include "game/tools/ToolBehaviour.h"

namespace engine {
class Collider;
class LineRenderer;
class ParticleEffect;
}  // namespace engine

namespace Velmora {

class Disinfect : public ToolBehaviour {
 public:
  static constexpr float CycleLaser = 0.25f;

  engine::Ref<engine::ParticleEffect> DisinfectParticle;
  std::vector<engine::Ref<engine::LineRenderer>> _LineRenderers;
  engine::Ref<engine::GameObject> _LineBegin;
  engine::Ref<engine::GameObject> _LineEnd;
  /// The contact volume, tagged "Disinfect".
  engine::Ref<engine::Collider> _Collider;
  bool EnabledLine = true;
  float Move = 0;
  float _MoveDistance = 2;
  float _MoveSpeed = 2;
  CycleTimer CycleLaserTimer{CycleLaser};

  void EnableLaser();
  void DisableLaser();
  void ParticleOn();
  void ParticleOff();
  void UpdateCollider();
  void UpdateDashLine();
  [[nodiscard]] StageType GetStageType() const override { return StageType::Disinfect; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Velmora
