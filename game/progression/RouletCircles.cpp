/*
 * Turns a multiplier into a stopping angle and builds the wheel's two tweens. The caller plays
 * them and must end the idle one before the stopping spin, since both write the same rotation.
 */
#include "game/progression/RouletCircles.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/MySoundManager.h"

namespace Velmora {

namespace {
constexpr float kTenTurns = 3600.0f;
}

RouletCircles::Sector RouletCircles::SectorOf(int multi) {
  switch (multi) {
    case 2: return {50, 109};
    case 3: return {130, 169};
    case 5: return {190, 209};
    case 10: return {10, 29};
    default: throw std::invalid_argument("RouletCircles: no sector for multiplier " + std::to_string(multi));
  }
}

int RouletCircles::GetAngle(int multi) {
  const Sector s = SectorOf(multi);
  // The upper bound of Range is exclusive, hence the + 1: for multiplier 10 the call is Range(10,
  // 30), which draws 10 to 29.
  return engine::Engine::Current().random().Range(s.min, s.max + 1);
}

engine::Tween RouletCircles::InitialSpin() {
  return engine::tween::LocalRotate(transform(), {0, 0, kTenTurns}, _RotateDuration, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear);
}

engine::Tween RouletCircles::Spin(int multi) {
  // Whole turns do not move the stopping point: a draw of 200 for multiplier 5 gives 3800, which
  // is 200 again after ten turns.
  const float target = static_cast<float>(GetAngle(multi)) + kTenTurns;
  engine::Tween spin =
      engine::tween::LocalRotate(transform(), {0, 0, target}, _RotateDuration, engine::RotateMode::FastBeyond360);
  if (_RotateAnimationCurve.keys().empty())
    spin.SetEase(engine::Ease::OutCubic);
  else
    spin.SetEase(_RotateAnimationCurve);
  spin.OnUpdate(MySoundManager::RouletteTicks(transform()));
  return spin;
}

}  // namespace Velmora
