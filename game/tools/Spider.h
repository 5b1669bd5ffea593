#pragma once
// Spider (tag "Spider"): runs around the inside of the canal. A guide circles
// on an oval; each frame the spider is projected from the canal's centre
// through the guide onto the wall, pulled back towards the centre by
// _DebugParam times the guide's offset, one frame behind.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "game/tools/BaseBug.h"

namespace Velmora {

class Spider : public BaseBug {
 public:
  static constexpr float WallRayLength = 10;

  engine::Ref<engine::GameObject> SpiderView;
  engine::Ref<engine::GameObject> CenterPositionObject;
  float _DebugParam = 1;
  engine::Ref<engine::GameObject> _BugPosition;
  engine::Ref<engine::GameObject> _OvalMove;
  /// Layers the wall ray sees.
  int _WallLayerMask = ~0;
  engine::Vector3 MovePosition{0};

  [[nodiscard]] BugType GetBugType() const override { return BugType::Spider; }
  [[nodiscard]] engine::Vector3 CatchPosition() const override;

  void Start() override;
  void Update() override;

 protected:
  [[nodiscard]] const char* TriggerLogLine() const override { return "Spider.Trigger.Tweezers"; }
};

}  // namespace Velmora
