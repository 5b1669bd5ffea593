#pragma once
// EnvironmentController: the ambient light of the scene. A normal ear is lit
// by the sky box, a dark ear by the flat ambient colour.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Velmora {

enum class EnvironmentLightMode { Skybox = 0, Color = 1 };

class EnvironmentController : public engine::Behaviour {
 public:
  EnvironmentLightMode setLightMode = EnvironmentLightMode::Skybox;  ///< requested
  EnvironmentLightMode lightMode = EnvironmentLightMode::Skybox;     ///< applied
  engine::MaterialPtr SkyboxMaterial;

  void Start() override;
  void Update() override;
};

}  // namespace Velmora
