/*
 * Touches the render settings only when the requested mode differs from the applied one.
 */
#include "game/core/EnvironmentController.h"

#include "engine/render/RenderSettings.h"

namespace Velmora {

void EnvironmentController::Start() {
  engine::RenderSettings::Current().ambientMode = engine::AmbientMode::Flat;
  // Recording Color as applied makes the first Update see a default Skybox request as a change and
  // carry it out.
  lightMode = EnvironmentLightMode::Color;
}

void EnvironmentController::Update() {
  if (lightMode == setLightMode) return;
  auto& settings = engine::RenderSettings::Current();
  switch (setLightMode) {
    case EnvironmentLightMode::Skybox:
      settings.ambientMode = engine::AmbientMode::Skybox;
      if (SkyboxMaterial) settings.skybox = SkyboxMaterial;
      // Runs after the mode and sky box are set, so it works from the new values.
      settings.UpdateEnvironment();
      lightMode = EnvironmentLightMode::Skybox;
      break;
    case EnvironmentLightMode::Color:
      settings.ambientMode = engine::AmbientMode::Flat;
      lightMode = EnvironmentLightMode::Color;
      break;
  }
}

}  // namespace Velmora
