// Which character the patient shows, and the materials it swaps.
#include "tests/game/GameSceneFixture.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/BaseCharacter.h"
#include "game/core/Ear.h"
#include "game/core/Human.h"
#include "game/core/HumanSetting.h"

namespace gametest {
namespace {

using Velmora::HumanType;

// Checks which character the patient shows and which skin and hair materials it ends up wearing.
// The constructor builds a Human with one hidden child per character, and their head and hair
// renderers share the same two default materials. Awake stays deferred until a test calls Ready,
// so the stage and its table can be laid out first. One test asks HumanSettingFor directly; the
// other runs Init and reads the materials back through Slot.
class HumanTest : public CoreFixture {
 protected:
  HumanTest() {
    human = &engine::GameObject::Create("Human").AddComponent<Velmora::Human>();
    skin = engine::Material::Create("Skin");
    hairBrown = engine::Material::Create("HairBrown");
    human->HumanParams.SkinBlack = engine::Material::Create("SkinBlack");
    human->HumanParams.HairBlack = engine::Material::Create("HairBlack");
    human->HumanParams.HairGold = engine::Material::Create("HairGold");
    auto add = [&](engine::Ref<Velmora::HumanSetting>& field, const char* name) {
      auto& go = engine::GameObject::Create(name, &human->transform());
      auto& setting = go.AddComponent<Velmora::HumanSetting>();
      auto& character = go.AddComponent<Velmora::BaseCharacter>();
      character.DefaultSkinMaterial = skin;
      character.DefaultHairMaterial = hairBrown;
      auto& head = engine::GameObject::Create("Head", &go.transform());
      head.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Sphere(), skin);
      auto& hair = engine::GameObject::Create("Hair", &go.transform());
      hair.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Sphere(), hairBrown);
      setting.BaseCharacter = &character;
      // Hidden from the start, so a character found active after Init was switched on by Init.
      go.SetActive(false);
      field = &setting;
    };
    add(human->HumanSettingJustin, "Justin");
    add(human->HumanSettingSusy, "Susy");
    add(human->HumanSettingJessy, "Jessy");
    add(human->HumanSettingOzisan, "Ozisan");
    add(human->HumanSettingAsianFemale, "AsianFemale");
    add(human->HumanSettingJessyUniv, "JessyUniv");
    add(human->HumanSettingSusyPony, "SusyPony");
    add(human->HumanSettingCatWoman, "CatWoman");
    add(human->HumanSettingHarley, "Harley");
    master->_Human = human;
  }
  engine::MaterialPtr Slot(Velmora::HumanSetting& s, const char* child) {
    return s.transform().Find(child)->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
  }
  Velmora::Human* human;
  engine::MaterialPtr skin, hairBrown;
};

TEST_F(HumanTest, OrdinaryPatientsFollowTheStageNumberAndVipOnesTheirType) {
  Ready();
  // Numbers 0, 7 and 14 give Justin, the last even though the type is Susy: for ordinary patients
  // the number decides, not the type. Harley at 5 and CatWoman at 0 keep their own look, although
  // 0 gives Justin to an ordinary patient.
  const struct {
    HumanType type;
    int stageNum;
    const char* shown;
  } cases[] = {{HumanType::Justin, 0, "Justin"},    {HumanType::Justin, 7, "Justin"}, {HumanType::Susy, 14, "Justin"},
               {HumanType::Justin, 6, "SusyPony"},  {HumanType::Jessy, 3, "Ozisan"},  {HumanType::Harley, 5, "Harley"},
               {HumanType::CatWoman, 0, "CatWoman"}};
  for (const auto& c : cases)
    EXPECT_EQ(human->HumanSettingFor(c.type, c.stageNum)->gameObject().name(), c.shown) << c.stageNum;
}

TEST_F(HumanTest, ABlackEarWithHairGivesDarkSkinAndBlackHairAWhiteOneGoldHair) {
  // The two ears are set up alike except for their object names.
  auto& black = engine::GameObject::Create("Ear_Black").AddComponent<Velmora::Ear>();
  auto& white = engine::GameObject::Create("Ear_White").AddComponent<Velmora::Ear>();
  Velmora::Stage& s = AddStage("Stage01", {Velmora::StageType::Cutter});
  Table("velmora_multi", {"1\t1\t10\tx\t0\tx\t1\t0\t-1"});
  Ready();
  s.ear = &black;
  human->Init();
  auto& justin = *human->HumanSettingJustin;
  EXPECT_TRUE(justin.gameObject().activeSelf());
  EXPECT_EQ(Slot(justin, "Head"), human->HumanParams.SkinBlack);
  EXPECT_EQ(Slot(justin, "Hair"), human->HumanParams.HairBlack);

  s.ear = &white;
  justin.BaseCharacter->SetSkin(skin);  // the default material changes nothing
  EXPECT_EQ(Slot(justin, "Head"), human->HumanParams.SkinBlack);
  auto& susy = *human->HumanSettingSusy;
  // Stage number 1 brings in Susy, whose renderers still hold the defaults, while Justin's were
  // turned black above. Her head keeping `skin` therefore shows that the white ear leaves the skin
  // alone and changes just the hair.
  SetStageNum(1);
  human->Init();
  EXPECT_EQ(Slot(susy, "Head"), skin);
  EXPECT_EQ(Slot(susy, "Hair"), human->HumanParams.HairGold);
}

}  // namespace
}  // namespace gametest
