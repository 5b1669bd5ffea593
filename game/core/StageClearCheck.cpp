/*
 * Decides whether the current tool step is finished by counting the targets that step removes. The
 * instance query fetches the stage through the game master and hands it to the static check, so a
 * missing master or stage reads as not clear.
 */
#include "game/core/StageClearCheck.h"

#include "game/core/GameMaster.h"
#include "game/core/Stage.h"

namespace Velmora {

Velmora::Stage* StageClearCheck::Stage() const {
  GameMaster* gm = GameMaster::Instance();
  return gm ? gm->Stage() : nullptr;
}

bool StageClearCheck::IsClear() const {
  Velmora::Stage* stage = Stage();
  return stage && IsClear(*stage);
}

bool StageClearCheck::IsClear(const Velmora::Stage& stage) {
  // Comes before the counts, so a stage without steps is not taken for a finished one.
  if (stage.StageTypes.empty()) return false;
  switch (stage.StageType()) {
    case StageType::Cotton: return stage.CountPorokuso() == 0;
    case StageType::Laser: return stage.CountIbo() == 0;
    case StageType::Cutter: return stage.CountEarHair() == 0;
    case StageType::Drill: return stage.CountKatakuso() == 0;
    case StageType::BugTweezers: return stage.CountBug() == 0;
    case StageType::Disinfect: return stage.CountPimple() == 0;
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: return false;
  }
  return false;
}

}  // namespace Velmora
