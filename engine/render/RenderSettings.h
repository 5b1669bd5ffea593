#pragma once
// RenderSettings: the scene-wide lighting and fog of this run — ambient light
// (flat colour, or a sky/equator/ground gradient), linear fog and the skybox
// colours. One per engine; RenderSettings::Current() is the game's handle.
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

/// Skybox: ambient light comes from the skybox's colours (sky above, horizon
/// around, ground below), re-read by UpdateEnvironment(). Trilight: the
/// three ambient colours below. Flat: `ambientLight` from everywhere.
enum class AmbientMode { Skybox, Trilight, Flat };

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};         ///< Flat ambient
  Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};      ///< Trilight: from above
  Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};  ///< Trilight: from the horizon
  Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};   ///< Trilight: from below
  float ambientIntensity = 1.0f;

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::Linear;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  float fogDensity = 0.01f;  ///< exponential modes

  /// The skybox's colours (the renderer draws a vertical gradient).
  Color skyboxTopColor{0.45f, 0.62f, 0.86f, 1};
  Color skyboxHorizonColor{0.80f, 0.86f, 0.92f, 1};
  Color skyboxBottomColor{0.36f, 0.34f, 0.32f, 1};
  /// Optional skybox material (its colour tints the gradient).
  MaterialPtr skybox;

  /// The ambient colour reaching a surface with world normal `n` under the
  /// current mode, intensity applied (alpha 1).
  [[nodiscard]] Color AmbientFor(const Vector3& n) const;
  /// Linear fog factor at `distance`: 1 no fog .. 0 full fog colour.
  /// Always 1 when fog is off.
  [[nodiscard]] float FogFactor(float distance) const;

  /// Recomputes the skybox ambient from the skybox colours (what a scene
  /// does after switching to Skybox mode); bumps environmentVersion.
  void UpdateEnvironment();
  [[nodiscard]] uint64_t environmentVersion() const { return environmentVersion_; }
  /// The sky/equator/ground colours actually used in Skybox mode.
  [[nodiscard]] const Color& skyAmbientTop() const { return skyAmbient_[0]; }
  [[nodiscard]] const Color& skyAmbientEquator() const { return skyAmbient_[1]; }
  [[nodiscard]] const Color& skyAmbientBottom() const { return skyAmbient_[2]; }

  /// The current engine's settings.
  [[nodiscard]] static RenderSettings& Current();

 private:
  Color skyAmbient_[3] = {{0.45f, 0.62f, 0.86f, 1}, {0.80f, 0.86f, 0.92f, 1}, {0.36f, 0.34f, 0.32f, 1}};
  uint64_t environmentVersion_ = 0;
};

}  // namespace engine
