#pragma once
// RouletCircles: the roulette wheel. It idles at a steady ten turns per
// `_RotateDuration` and stops, after ten more turns, inside the sector of
// the multiplier drawn.
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Velmora {

class RouletCircles : public engine::Behaviour {
 public:
  float _RotateDuration = 5.0f;
  /// The stopping spin's easing (slows to a halt).
  engine::EaseCurve _RotateAnimationCurve;

  /// The wheel's z rotation to 3600 degrees over `_RotateDuration`, linear.
  engine::Tween InitialSpin();
  /// From where it is to GetAngle(multi) + 3600 degrees, eased by the curve.
  engine::Tween Spin(int multi);
  /// A whole number of degrees inside the multiplier's sector; throws
  /// std::invalid_argument for a multiplier the wheel does not have.
  [[nodiscard]] static int GetAngle(int multi);
  /// The sector of a multiplier, [min, max] degrees.
  struct Sector {
    int min;
    int max;
  };
  [[nodiscard]] static Sector SectorOf(int multi);
};

}  // namespace Velmora
