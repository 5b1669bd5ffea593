#pragma once
// ToolsBuilder: the tool controller, its six tools with their skins and
// colliders, the steering marker, and the lamp mounts. Adds "Earpick" (the
// controller's object) to the scene context's objects and wires the game
// master's reference to the controller.
namespace Velmora {

struct SceneContext;

class ToolsBuilder {
 public:
  static void Build(SceneContext& context);
};

}  // namespace Velmora
