#pragma once
// SceneParts: the one way the scene's builders make a child object and a
// child that draws a mesh — the clinic, the room, the tools' skins, the ear
// targets and the reveal models are all put together from these.
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora::SceneParts {

/// Where a child sits in its parent, and on which layer.
struct Pose {
  engine::Vector3 position{0};
  engine::Vector3 euler{0};  // degrees
  engine::Vector3 scale{1};
  int layer = 0;  // the default layer; Layers::IgnoreRaycast keeps it out of the rays
};

/// An empty object named `name` under `parent` at `pose`.
engine::GameObject& Child(const std::string& name, engine::Transform& parent, const Pose& pose = {});

/// A child that draws `mesh` in `material`.
engine::GameObject& MeshChild(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh,
                              engine::MaterialPtr material, const Pose& pose = {});
/// The same with the material looked up by its registered name (an unknown
/// name draws in the library's "Missing" magenta, so it shows).
engine::GameObject& MeshChild(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh,
                              const std::string& material, const Pose& pose = {});

}  // namespace Velmora::SceneParts
