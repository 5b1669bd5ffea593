#pragma once
// DebugPanelBuilder: the development build's panel of test buttons at the
// bottom left of the HUD (hide the UI, next skin, unlock all skins, fog,
// next ear).
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace Velmora {

class DebugUI;

class DebugPanelBuilder {
 public:
  /// `groups` are the canvas groups "Hide UI" fades out.
  static DebugUI& Build(engine::Transform& hud, std::vector<engine::Ref<engine::CanvasGroup>> groups);
};

}  // namespace Velmora
