#pragma once
// Light: a directional, point or spot light in the scene. Directional lights
// shine along the transform's forward; point and spot lights sit at its
// position and fade to nothing at `range`.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;      ///< point and spot
  float spotAngle = 30.0f;  ///< spot: full cone angle in degrees
  LightShadows shadows = LightShadows::None;

  /// Colour times intensity (alpha 1).
  [[nodiscard]] Color finalColor() const;
  /// Light at a world point, 0..1: 1 for directional lights; point and spot
  /// lights fall off smoothly to 0 at `range`, and spots outside the cone.
  [[nodiscard]] float AttenuationAt(const Vector3& worldPoint) const;
};

}  // namespace engine
