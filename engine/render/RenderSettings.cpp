/*
 * Computes the ambient colour and fog amount for a surface from the scene-wide settings.
 * AmbientFor picks its colours by ambient mode; in Skybox mode it reads the cached skyAmbient_
 * trio, so edits to the skybox colours or material show only after UpdateEnvironment() runs.
 * FogFactor works from the live fields and needs no refresh.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// Sky above, horizon around, ground below, blended by the normal's height.
Color Gradient(const Color& sky, const Color& equator, const Color& ground, float up) {
  // At up = 0.25 the result is a quarter of the way from equator to sky; at -1 it is the ground
  // colour.
  up = std::clamp(up, -1.0f, 1.0f);
  Color c = up >= 0 ? Color::Lerp(equator, sky, up) : Color::Lerp(equator, ground, -up);
  c.a = 1;
  return c;
}

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 1}; }

}  // namespace

Color RenderSettings::AmbientFor(const Vector3& n) const {
  // Normalizing a zero-length normal would divide by zero, so it counts as level and gets the
  // equator colour in the gradient modes.
  float up = glm::length(n) > 0 ? glm::normalize(n).y : 0.0f;
  switch (ambientMode) {
    case AmbientMode::Flat: return Scale(ambientLight, ambientIntensity);
    case AmbientMode::Trilight:
      return Scale(Gradient(ambientSkyColor, ambientEquatorColor, ambientGroundColor, up), ambientIntensity);
    case AmbientMode::Skybox:
      return Scale(Gradient(skyAmbient_[0], skyAmbient_[1], skyAmbient_[2], up), ambientIntensity);
  }
  return Scale(ambientLight, ambientIntensity);
}

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1.0f;
  distance = std::max(0.0f, distance);
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEndDistance - fogStartDistance;
      // A zero or inverted span is a hard edge at the end distance.
      if (span <= 1e-6f) return distance < fogEndDistance ? 1.0f : 0.0f;
      // With start 100 and end 300, distance 150 gives 150 / 200 = 0.75; anything nearer than the
      // start clamps to 1.
      return std::clamp((fogEndDistance - distance) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
      float d = fogDensity * distance;
      return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
    }
  }
  return 1.0f;
}

void RenderSettings::UpdateEnvironment() {
  Color tint = skybox ? skybox->color : Color::White();
  // Light from a sky is softer than the sky itself looks.
  constexpr float kSkyAmbient = 0.85f;
  // Until the first call the cache holds the default sky colours without this 0.85 factor.
  skyAmbient_[0] = Scale(Tint(skyboxTopColor, tint), kSkyAmbient);
  skyAmbient_[1] = Scale(Tint(skyboxHorizonColor, tint), kSkyAmbient);
  skyAmbient_[2] = Scale(Tint(skyboxBottomColor, tint), kSkyAmbient);
  ++environmentVersion_;
}

RenderSettings& RenderSettings::Current() { return RenderWorld::Current().settings(); }

RenderWorld& RenderWorld::Current() { return Engine::Current().render(); }

}  // namespace engine
