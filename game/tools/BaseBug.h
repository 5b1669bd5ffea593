#pragma once
// BaseBug: a bug in the ear (worm or spider). The tweezers catch it when
// their "Tweezers" volume enters it: once only, the controller pauses, and
// when the catch sequence ends the step hand-over begins.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class Animator;
}

namespace Velmora {

class BaseBug : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> Animator;
  /// Set once caught.
  bool NoTrigger = false;

  [[nodiscard]] virtual BugType GetBugType() const { return BugType::None; }
  /// A caught bug struggles: animation 8 times faster.
  void SpeedUp();
  /// A bug on the tray: animation speed 0.2 to 0.4.
  void SpeedTray();
  /// Where the tweezers aim.
  [[nodiscard]] virtual engine::Vector3 CatchPosition() const;

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  /// "Worm.Trigger.Tweezers" / "Spider.Trigger.Tweezers".
  [[nodiscard]] virtual const char* TriggerLogLine() const = 0;
};

}  // namespace Velmora
