#pragma once
// ClinicRoomSkinObject: one decoration of a clinic-room floor, shown from
// the level it belongs to on. Its three points say where its purchase burst
// plays, where the sparkle aims and what the camera looks at when it is
// added; each falls back to the decoration itself.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

namespace Velmora {

class ClinicRoomSkinObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _PositionBuyFurniture;
  engine::Ref<engine::Transform> _PositionClinicRoomSkinKirakira;
  engine::Ref<engine::Transform> _PositionCameraLookAt;
  /// How far the camera stays from the look-at point when the decoration is
  /// added: 0 at the point, 1 where the camera was.
  float _LerpPosition = 0.5f;

  /// The scale of the layout, remembered before the first pop-in.
  engine::Vector3 LayoutScale{1};
  bool HasLayoutScale = false;

  [[nodiscard]] engine::Transform& PositionBuyFurniture() const;
  [[nodiscard]] engine::Transform& PositionClinicRoomSkinKirakira() const;
  [[nodiscard]] engine::Transform& PositionCameraLookAt() const;
  /// Records the current scale as the layout scale, once.
  void RememberLayoutScale();
};

}  // namespace Velmora
