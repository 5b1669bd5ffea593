#pragma once
// TextGetCoinMulti: a multiplier label ("x3") that a screen layout may
// float up and fade out.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Velmora {

class TextGetCoinMulti : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _Text;
  engine::Ref<engine::CanvasGroup> _CanvasGroup;

  /// Writes "x{multi}".
  void SetProgressMulti(int multi);
  /// Alpha 1, then a 1 s fade out (InQuart) while rising 100 units.
  engine::Sequence Move();
};

}  // namespace Velmora
