/*
 * Advances an angle once per frame and sets the object on an ellipse around the local position it
 * had at Start.
 */
#include "game/core/OvalMove.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace Velmora {

void OvalMove::Start() {
  const engine::Vector3 p = transform().localPosition();
  switch (OvalMoveAxis) {
    // The centre is stored in the ellipse's own axes, with nCenterZ along the fixed axis; Update
    // must undo exactly this swap.
    case Velmora::OvalMoveAxis::AxisX: nCenterX = p.z, nCenterY = p.y, nCenterZ = p.x; break;
    case Velmora::OvalMoveAxis::AxisY: nCenterX = p.x, nCenterY = p.z, nCenterZ = p.y; break;
    case Velmora::OvalMoveAxis::None:
    case Velmora::OvalMoveAxis::AxisZ: nCenterX = p.x, nCenterY = p.y, nCenterZ = p.z; break;
  }
}

void OvalMove::Update() {
  // The second fmod keeps negative speeds in range: 1 - 2.5 = -1.5 becomes 358.5.
  nDegree = std::fmod(std::fmod(nDegree + nSpeed, 360.0f) + 360.0f, 360.0f);
  nRadian = nDegree * nDegreeToRadian;
  const float u = nCenterX + nRadiusX * std::cos(nRadian);
  const float v = nCenterY + nRadiusY * std::sin(nRadian);
  const float w = nCenterZ;
  switch (OvalMoveAxis) {
    case Velmora::OvalMoveAxis::AxisX: transform().set_localPosition({w, v, u}); break;
    case Velmora::OvalMoveAxis::AxisY: transform().set_localPosition({u, w, v}); break;
    case Velmora::OvalMoveAxis::None:
    case Velmora::OvalMoveAxis::AxisZ: transform().set_localPosition({u, v, w}); break;
  }
}

}  // namespace Velmora
