#pragma once
// RouletteScreenBuilder: the bonus roulette — a wheel of multipliers under a
// pointer, the result badge, "STOP!" (a rewarded ad) and "Collect".
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class RouletPanel;

class RouletteScreenBuilder {
 public:
  /// The hidden "RouletPanel" screen filling `screens`.
  static RouletPanel& Build(engine::Transform& screens);

 private:
  // The wheel's radius and where its multipliers sit, in canvas units.
  static constexpr float kWheelRadius = 130.0f;
  static constexpr float kWheelLabelRadius = 85.0f;

  static void BuildWheel(RouletPanel& panel, engine::Transform& area);
  static void WheelSector(engine::Transform& wheel, int index, float from, float to, engine::Color color,
                          const std::string& text);
  static void BuildResultBadge(RouletPanel& panel, engine::Transform& area);
  static void BuildButtons(RouletPanel& panel, engine::Transform& root);
};

}  // namespace Velmora
