#pragma once
// Human: the patient in the dental chair, with one character model per
// patient type. Ordinary patients change with the stage number; the two
// VIP-only characters follow HumanType.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class HumanSetting;

/// The materials the patient's models swap in.
struct HumanParams {
  engine::MaterialPtr Skin;
  engine::MaterialPtr SkinBlack;
  engine::MaterialPtr HairBlack;
  engine::MaterialPtr HairBrown;
  engine::MaterialPtr HairGold;
  engine::MaterialPtr HairOrange;
  engine::MaterialPtr HairWhite;
};

class Human : public engine::Behaviour {
 public:
  Velmora::HumanParams HumanParams;
  engine::Ref<engine::GameObject> DentalChair;
  engine::Ref<Velmora::HumanSetting> HumanSettingJustin;
  engine::Ref<Velmora::HumanSetting> HumanSettingSusy;
  engine::Ref<Velmora::HumanSetting> HumanSettingJessy;
  engine::Ref<Velmora::HumanSetting> HumanSettingOzisan;
  engine::Ref<Velmora::HumanSetting> HumanSettingAsianFemale;
  engine::Ref<Velmora::HumanSetting> HumanSettingJessyUniv;
  engine::Ref<Velmora::HumanSetting> HumanSettingSusyPony;
  engine::Ref<Velmora::HumanSetting> HumanSettingCatWoman;
  engine::Ref<Velmora::HumanSetting> HumanSettingHarley;

  [[nodiscard]] Velmora::HumanType HumanType() const { return humanType_; }
  void SetHumanType(Velmora::HumanType type) { humanType_ = type; }
  /// The character shown: CatWoman and Harley by type, any other by the
  /// saved stage number (n mod 7).
  [[nodiscard]] Velmora::HumanSetting* HumanSetting() const;
  /// The character of `type` at saved stage number `stageNum`.
  [[nodiscard]] Velmora::HumanSetting* HumanSettingFor(Velmora::HumanType type, int stageNum) const;

  void Init();
  void AnimationPlay();
  void Show();
  void Hide();

 private:
  Velmora::HumanType humanType_ = Velmora::HumanType::Justin;
};

}  // namespace Velmora
