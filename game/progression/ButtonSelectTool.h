#pragma once
// ButtonSelectTool: one tool's button on the skin settings screen. It lights
// up when its tool is the one being edited, and carries the pictures of its
// tool's skins, which the skin buttons take over when the tool is chosen.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace Velmora {

/// The picture of one skin: a procedural sprite name and its tint.
struct SkinIcon {
  std::string sprite = "rounded";
  engine::Color color = engine::Color::White();
};

class ButtonSelectTool : public engine::Behaviour {
 public:
  /// The highlight shown while the tool is selected.
  engine::Ref<engine::GameObject> _ImageSelected;
  /// The icon of each of the tool's skins, by skin index.
  std::vector<SkinIcon> _ImageIcons;

  void Select();
  void UnSelect();
  [[nodiscard]] bool IsSelected() const;
};

}  // namespace Velmora
