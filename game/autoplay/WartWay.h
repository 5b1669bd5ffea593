#pragma once
// A way around the warts: the autoplay bot's path for a tool that hurts
// warts. Points are in the camera's view plane, relative to the tool's
// contact point. A leg keeps `clearance` from every wart, or, where one of
// its ends is already closer (the tool beside a wart, a target beside
// one), never comes closer than that end.
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace Velmora::Autoplay {

/// `v` without its part along `normal` (a unit vector).
inline engine::Vector3 OnPlane(const engine::Vector3& v, const engine::Vector3& normal) {
  return v - normal * glm::dot(v, normal);
}

struct WartWay {
  engine::Vector3 corner{0};  ///< where to head now (the goal when the straight leg is clear)
  float length = 0;           ///< of the whole way
};

/// The shortest way from the contact point (the origin) to `goal` over the
/// corners around the warts that the cursor can reach (`reachable`); none
/// when the warts close every way. `forward` is the view direction,
/// `across` a unit vector in the view plane.
std::optional<WartWay> FindWartWay(const std::vector<engine::Vector3>& warts, const engine::Vector3& goal,
                                   const engine::Vector3& forward, const engine::Vector3& across,
                                   const std::function<bool(const engine::Vector3&)>& reachable, float clearance);

}  // namespace Velmora::Autoplay
