#pragma once
// ClinicRoomSkins: the room items of the clinic room (chair, clock, curtain,
// desk, locker, medical trolley, movable PC, PC, trash can), one object each,
// inactive until the player owns the item. Its object is the room's item
// object: station decorations of the room view whose names match one of its
// children appear here too (the game master's ReloadClinicSkin).
#include <map>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class ClinicRoomSkins : public engine::Behaviour {
 public:
  static constexpr float AddSkinDuration = 0.75f;

  engine::Ref<engine::GameObject> _Chair;
  engine::Ref<engine::GameObject> _Clock;
  engine::Ref<engine::GameObject> _Curtain;
  engine::Ref<engine::GameObject> _Desk;
  engine::Ref<engine::GameObject> _Locker;
  engine::Ref<engine::GameObject> _MedicalTrolley;
  engine::Ref<engine::GameObject> _MovablePC;
  engine::Ref<engine::GameObject> _PC;
  engine::Ref<engine::GameObject> _Trash;

  /// Remembers every item's layout scale.
  void Awake() override;

  /// The object of an item; null for None or a missing object.
  [[nodiscard]] engine::GameObject* Get(ClinicRoomSkin item) const;
  /// Activates the item's object.
  void ShowSkin(ClinicRoomSkin item);
  /// The item pops in: scale 0, active, the purchase burst at once, then
  /// grows to its layout scale over 0.75 s (InOutElastic). An empty
  /// sequence for None or a missing object.
  engine::Sequence AddSkin(ClinicRoomSkin item);

 private:
  [[nodiscard]] engine::Vector3 LayoutScale(ClinicRoomSkin item) const;
  std::map<ClinicRoomSkin, engine::Vector3> layoutScales_;
};

}  // namespace Velmora
