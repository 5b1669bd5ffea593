#pragma once
// ClinicBuilderParts: the pieces ClinicBuilder and StageBuilder make the
// clinic from — plain solids, the patient with its nine characters, and an
// ear (lobe and both inner canals) placed where EarLayout says.
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class Ear;
class Human;
struct SceneContext;

namespace ClinicBuilderParts {

/// The room view of the camera (MyCamera records it when it starts).
inline const engine::Vector3 RoomViewPosition{2.0f, 1.3f, -8.5f};
inline const engine::Vector3 RoomViewEuler{13.0f, 0.0f, 0.0f};

/// A mesh with one named material under `parent` at a local pose.
engine::GameObject& Solid(const std::string& name, engine::Transform& parent, engine::MeshPtr mesh,
                          const std::string& material, engine::Vector3 localPosition,
                          engine::Vector3 localEuler = engine::Vector3(0),
                          engine::Vector3 localScale = engine::Vector3(1));

/// The patient ("Human") in the dental chair with its nine characters.
Human& BuildHuman(SceneContext& context);

/// An ear named `name` ("Ear_White" / "Ear_Black": IsEarBlack reads the
/// name) under `parent` (null: at the root), placed on the canal.
Ear& BuildEar(const std::string& name, engine::Transform* parent, bool black);

}  // namespace ClinicBuilderParts
}  // namespace Velmora
