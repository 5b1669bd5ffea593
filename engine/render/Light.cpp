/*
 * Computes a light's colour and how strongly it reaches a world point, from distance and, for
 * spots, the angle to the transform's forward.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

Color Light::finalColor() const { return {color.r * intensity, color.g * intensity, color.b * intensity, 1}; }

float Light::AttenuationAt(const Vector3& worldPoint) const {
  if (type == LightType::Directional) return 1.0f;
  Vector3 toPoint = worldPoint - transform().position();
  float d = glm::length(toPoint);
  if (range <= 0 || d >= range) return 0.0f;
  // Smooth falloff: full at the light, zero (with zero slope) at the range.
  float k = 1.0f - (d / range) * (d / range);
  // At half the range k is 0.75, giving 0.5625.
  float atten = k * k;
  if (type == LightType::Spot) {
    // At the light itself there is no direction to normalize, so the cone is skipped.
    if (d < 1e-6f) return atten;
    float cosAngle = glm::dot(toPoint / d, transform().forward());
    float cosOuter = std::cos(spotAngle * 0.5f * math::kDeg2Rad);
    float cosInner = std::cos(spotAngle * 0.4f * math::kDeg2Rad);
    if (cosAngle <= cosOuter) return 0.0f;
    // Fades from the outer half angle to 80% of it: a 30 degree spot is full within 12 degrees and
    // dark from 15. The floor on the divisor covers very narrow cones.
    float edge = std::clamp((cosAngle - cosOuter) / std::max(1e-6f, cosInner - cosOuter), 0.0f, 1.0f);
    atten *= edge;
  }
  return atten;
}

}  // namespace engine
