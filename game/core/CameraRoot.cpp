#include "game/core/CameraRoot.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/MyCamera.h"

namespace Velmora {

void CameraRoot::MoveCamera() {
  engine::Camera* camera = engine::Camera::main();
  MyCamera* myCamera = camera ? camera->GetComponent<MyCamera>() : nullptr;
  if (!myCamera) return;
  std::vector<engine::Vector3> path;
  for (auto& root : RootObjects)
    if (auto* go = root.get()) path.push_back(go->transform().position());
  // The path plays by itself; nothing here waits for it.
  if (!path.empty()) static_cast<void>(myCamera->Move(path));
}

}  // namespace Velmora
