/*
 * Maps the current tool step to its screen rectangle. Rates() looks the stage up on each call and
 * stores nothing, so the result follows the step as it changes.
 */
#include "game/core/StageScreenRate.h"

#include "game/core/GameMaster.h"
#include "game/core/Stage.h"

namespace Velmora {

ScreenRect StageScreenRate::RatesFor(StageType stageType) {
  switch (stageType) {
    // The order is min width, max width, min height, max height: Cotton spans 0.25 to 0.8 of the
    // width.
    case StageType::Cotton: return {0.25f, 0.8f, 0.25f, 0.7f};
    case StageType::Laser: return {0.1f, 0.7f, 0.2f, 0.6f};
    case StageType::Cutter: return {0.1f, 0.9f, 0.2f, 0.6f};
    case StageType::Pick: return {0.1f, 0.9f, 0.2f, 0.9f};
    case StageType::Drill: return {0.1f, 0.9f, 0.2f, 0.6f};
    case StageType::None: return {0.1f, 0.9f, 0.2f, 0.9f};
    case StageType::Coin: return {0.1f, 0.9f, 0.2f, 0.9f};
    case StageType::BugTweezers: return {0.25f, 0.8f, 0.2f, 0.65f};
    case StageType::Disinfect: return {0.1f, 0.8f, 0.2f, 0.7f};
  }
  return {0.1f, 0.9f, 0.2f, 0.9f};
}

ScreenRect StageScreenRate::Rates() const {
  GameMaster* gm = GameMaster::Instance();
  Velmora::Stage* stage = gm ? gm->Stage() : nullptr;
  // Without a stage or steps, the None rectangle applies.
  if (!stage || stage->StageTypes.empty()) return RatesFor(StageType::None);
  return RatesFor(stage->StageType());
}

}  // namespace Velmora
