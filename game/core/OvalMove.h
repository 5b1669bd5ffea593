#pragma once
// OvalMove: moves its object around an ellipse across one axis, one step per
// frame.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Velmora {

enum class OvalMoveAxis { None = 0, AxisX = 1, AxisY = 2, AxisZ = 3 };

class OvalMove : public engine::Behaviour {
 public:
  Velmora::OvalMoveAxis OvalMoveAxis = Velmora::OvalMoveAxis::AxisZ;
  float nDegree = 0;
  float nSpeed = 2.5f;  ///< degrees per frame
  float nDegreeToRadian = engine::math::kDeg2Rad;
  float nRadian = 0;
  float nCenterX = 0;
  float nCenterY = 0;
  float nCenterZ = 0;
  float nRadiusX = 0.25f;
  float nRadiusY = 0.25f;

  void Start() override;
  void Update() override;
};

}  // namespace Velmora
