#pragma once
// RouletteResult: the badge that shows the multiplier the wheel stopped on,
// with a turning light behind it. Showing it multiplies the stage's reward.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Velmora {

class RouletteResult : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _ImageLight;
  engine::Ref<engine::Text> _TextMulti;

  /// "x{multi}", the reward multiplied and both reward texts refreshed, then
  /// the light's turn (2 s) with the badge popping in (0.5 s).
  engine::Sequence Show(int multi);
  void Hide();
  /// The light turns once about z in 2 s, linear.
  engine::Tween RotateLight();

 private:
  engine::Vector3 layoutScale_{0};  // read on the first Show
};

/// A marker on the roulette's objects; no behaviour.
class Roulet : public engine::Behaviour {};

}  // namespace Velmora
