#pragma once
// Stage: one patient's ear as the player meets it — the tool steps in order,
// the ear model, what sits in the ear (targets are child objects), the dark,
// gold, VIP and tutorial flags, the patient of a VIP — plus the numbers the
// stage table puts in. Counts what is left and shows or hides the patient,
// the ear and the targets at each phase of the flow.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class Ear;
class Human;

class Stage : public engine::Behaviour {
 public:
  // ---- Set by the scene builder ----
  Velmora::HumanType HumanType = Velmora::HumanType::Justin;
  engine::Ref<engine::GameObject> StageObjectParent;
  std::vector<Velmora::StageType> StageTypes;
  Velmora::EarType EarType = Velmora::EarType::White;
  engine::Ref<Velmora::Ear> ear;
  engine::Ref<engine::GameObject> Porokuso;
  bool IsDark = false;
  bool IsGold = false;
  bool IsVIP = false;
  int StageTypeIndex = 0;
  bool UseTutorial = false;

  // ---- Set from the stage table each time the stage is loaded ----
  int StageClearCoin = 0;
  int BeginNewToolGauge = 0;
  int EndNewToolGauge = 0;
  int BeginSkinGauge = 0;
  int EndSkinGauge = 0;
  int BeginToolAndSkinGauge = 0;
  int EndToolAndSkinGauge = 0;
  int VipValue = 0;
  int MultiStageLevel = 0;

  // ---- Derived ----
  [[nodiscard]] Velmora::StageType StageType() const;
  [[nodiscard]] int ClearNum() const { return static_cast<int>(StageTypes.size()); }
  [[nodiscard]] bool HasCottonSwab() const;
  [[nodiscard]] bool HasEarHair() const;
  [[nodiscard]] Velmora::Ear* Ear() const;
  [[nodiscard]] bool IsEarBlack() const;
  [[nodiscard]] Velmora::Human* Human() const;

  // Targets of each kind among the descendants, as they were when first
  // asked for (at scene start, before Init hides them), in hierarchy order.
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
  const ObjectList& Ibos();
  const ObjectList& Katakusos();
  const ObjectList& GoldOres();
  const ObjectList& Worms();
  const ObjectList& Spiders();
  const ObjectList& Pimples();

  // ---- Counting (always the live hierarchy) ----
  [[nodiscard]] int Count(std::string_view tag) const;
  [[nodiscard]] int CountPorokuso() const;
  [[nodiscard]] int CountIbo() const;
  [[nodiscard]] int CountEarHair() const;
  [[nodiscard]] int CountKatakuso() const;
  [[nodiscard]] int CountWorm() const;
  [[nodiscard]] int CountSpider() const;
  [[nodiscard]] int CountBug() const { return CountWorm() + CountSpider(); }
  [[nodiscard]] int CountPimple() const;

  // ---- Operations ----
  void StepStage();
  void SetClearCoinMulti(int value) { StageClearCoin *= value; }
  void Init();
  void StartMove();
  void ClearMove();
  void SkipStageHideObjects();
  void FadeInHuman();
  void FadeOutHuman();
  void HideStageObjects();
  void ShowStageObjects();

  void Start() override;

 private:
  void CacheLists();
  void SetListsActive(bool active);
  bool cached_ = false;
  ObjectList ibos_, katakusos_, goldOres_, worms_, spiders_, pimples_;
};

}  // namespace Velmora
