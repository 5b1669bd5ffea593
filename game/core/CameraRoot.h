#pragma once
// CameraRoot: development aid that flies the main camera along the
// positions of a list of objects.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace Velmora {

/// Development aid: flies the main camera along a list of objects.
class CameraRoot : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> RootObjects;
  void MoveCamera();
};

}  // namespace Velmora
