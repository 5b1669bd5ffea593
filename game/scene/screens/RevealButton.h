#pragma once
// RevealButton: the choice buttons of the reveal screens (get it, no thanks,
// take it), each a UiKit button at the bottom of the screen with the
// reward-button component `B` that fades it in.
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UiKit.h"

namespace Velmora {

/// A hidden button of kind `B` under `parent`, `position` from its bottom
/// centre; `ad` marks a choice that plays a rewarded ad.
template <class B>
B& RevealButton(const std::string& name, engine::Transform& parent, engine::Vector2 position, engine::Vector2 size,
                const std::string& text, engine::Color color, std::function<void()> onClick, bool ad,
                float fontSize = 36) {
  UiKit::ButtonParts parts =
      UiKit::MakeButton(name, parent, UiKit::kBottom, position, size, text, color, std::move(onClick), fontSize);
  if (ad) UiKit::AddAdBadge(*parts.root);
  auto& b = parts.root->template AddComponent<B>();
  b._CanvasGroup = parts.group;
  parts.root->SetActive(false);
  return b;
}

}  // namespace Velmora
