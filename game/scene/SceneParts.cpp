/*
 * Places scene objects under a parent: the by-name MeshChild resolves its material and calls the
 * other, which adds a renderer to what Child creates and poses.
 */
#include "game/scene/SceneParts.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace Velmora::SceneParts {

engine::GameObject& Child(const std::string& name, engine::Transform& parent, const Pose& pose) {
  engine::GameObject& go = engine::GameObject::Create(name, &parent);
  // Applied even when the pose leaves it at 0, so a child of an IgnoreRaycast parent needs that
  // layer in its own pose too.
  go.set_layer(pose.layer);
  go.transform().set_localPosition(pose.position);
  go.transform().set_localEulerAngles(pose.euler);
  go.transform().set_localScale(pose.scale);
  return go;
}

engine::GameObject& MeshChild(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh,
                              engine::MaterialPtr material, const Pose& pose) {
  engine::GameObject& go = Child(name, parent, pose);
  go.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return go;
}

engine::GameObject& MeshChild(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh,
                              const std::string& material, const Pose& pose) {
  // The looked-up material selects the MaterialPtr overload, so this does not recurse; the name is
  // resolved during this call.
  return MeshChild(name, parent, std::move(mesh), engine::Materials::Get(material), pose);
}

}  // namespace Velmora::SceneParts
