#pragma once
// EndParts: one wart (tag "Ibo"). The laser burns it down in three burns;
// a gold wart pays coins on every burn. Other tools hurt the patient: the
// ear pick, the swab's and the tweezers' extra colliders cost patience (the
// tweezers twice as much), and when it runs out — or at once when the cutter
// cuts a wart that is not gold — the patient bleeds and the stage fails.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/tools/IboHitPoint.h"
#include "game/tools/IboMaterialChanger.h"

namespace engine {
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

namespace Velmora {

class EndParts : public engine::Behaviour {
 public:
  static constexpr float BurnRenewSeconds = 0.25f;

  engine::Ref<engine::ParticleEffect> blood_ef;
  engine::Ref<engine::ParticleEffect> _SmokeLaser;
  engine::Ref<engine::MeshRenderer> _MeshRenderer;
  IboMaterialChanger _IboMaterialChanger;
  int _HitPoint = IboHitPoint::DefaultHitPoint;
  bool _IsGold = false;

  Velmora::IboHitPoint IboHitPoint = Velmora::IboHitPoint::Create(Velmora::IboHitPoint::DefaultHitPoint);
  bool NoTrigger = false;

  /// The camera's short shake; contacts are ignored from its start until
  /// 1 s after it ends.
  void ShakeCamera();
  /// The same with the strong shake.
  void ShakeCamera2();
  /// One step up the irritation ladder.
  void ChangeMaterial();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Hurt(int damage, bool withSound);
  void Cut();
  void Burn();
  void Shake(engine::Sequence shake);
};

}  // namespace Velmora
