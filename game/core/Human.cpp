/*
 * Picks which character model stands for the patient and drives its look and animations. Init,
 * AnimationPlay and the no-argument HumanSetting all resolve the model afresh from the type and
 * the current stage number, so a changed stage number can select another model. Show and Hide act
 * on this object, not on the single model.
 */
#include "game/core/Human.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/core/BaseCharacter.h"
#include "game/core/GameMaster.h"
#include "game/core/HumanSetting.h"
#include "game/core/Stage.h"

namespace Velmora {

Velmora::HumanSetting* Human::HumanSettingFor(Velmora::HumanType type, int stageNum) const {
  if (type == Velmora::HumanType::CatWoman) return HumanSettingCatWoman.get();
  if (type == Velmora::HumanType::Harley) return HumanSettingHarley.get();
  const int n = stageNum % 7;
  // The remainder keeps the sign of stageNum, so negative results are lifted by 7: stage 8 gives
  // 1, Susy, and stage -1 gives 6, SusyPony.
  switch (n < 0 ? n + 7 : n) {
    case 0: return HumanSettingJustin.get();
    case 1: return HumanSettingSusy.get();
    case 2: return HumanSettingJessy.get();
    case 3: return HumanSettingOzisan.get();
    case 4: return HumanSettingAsianFemale.get();
    case 5: return HumanSettingJessyUniv.get();
    default: return HumanSettingSusyPony.get();
  }
}

Velmora::HumanSetting* Human::HumanSetting() const {
  GameMaster* gm = GameMaster::Instance();
  // With no game master the stage number counts as 0, which selects Justin for an ordinary type.
  return HumanSettingFor(humanType_, gm ? gm->StageNum() : 0);
}

void Human::Init() {
  Velmora::HumanSetting* setting = HumanSetting();
  if (!setting) return;
  GameMaster* gm = GameMaster::Instance();
  Velmora::Stage* stage = gm ? gm->Stage() : nullptr;
  if (BaseCharacter* character = setting->BaseCharacter.get(); character && stage) {
    // Materials are swapped only for a black ear or for ear hair; otherwise the model keeps what
    // it already wears.
    if (stage->IsEarBlack()) character->SetSkin(HumanParams.SkinBlack);
    if (stage->HasEarHair()) character->SetHair(stage->IsEarBlack() ? HumanParams.HairBlack : HumanParams.HairGold);
  }
  setting->Show();
  if (auto* body = setting->BodyAnimator.get()) body->Play("mimi_komari");
  if (auto* face = setting->FaceAnimator.get()) face->Play("emo_painful");
}

void Human::AnimationPlay() {
  Velmora::HumanSetting* setting = HumanSetting();
  if (!setting) return;
  if (auto* body = setting->BodyAnimator.get()) body->Play("thumbs_up");
  if (auto* face = setting->FaceAnimator.get()) face->Play("emo_smile");
}

void Human::Show() { gameObject().SetActive(true); }

void Human::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
