// The tool skin settings screen: which tool buttons show at a level, the
// skin buttons of a tool and their locks, equipping, and unlocking by a
// rewarded ad.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ClinicRoom.h"
#include "game/progression/ButtonSelectTool.h"
#include "game/progression/ButtonSkin.h"
#include "game/progression/SkinSettingObject.h"
#include "game/progression/SkinSettingUI.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/Earpick.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/ScriptedRewardedAds.h"

namespace gametest {
namespace {

using engine::GameObject;
using Velmora::ButtonSkin;
using Velmora::SkinSettingUI;
using Velmora::StageType;

/// A screen with all six tool buttons and nine skin buttons; real tools and
/// models for the swab (3 skins), the cutter (2) and the drill (4).
class SkinSettingUITest : public CoreFixture {
 protected:
  // Builds the real tools, a second set of tools as the screen's models, and then the screen wired
  // to both. The ads member is declared further down but is constructed before this body runs, so
  // its settings are already laid over the shipped ones here.
  SkinSettingUITest() {
    // The screen hides the clinic room while it is open and brings it back on closing; the tests
    // follow that through ClinicRoom::Instance().
    GameObject& room = GameObject::Create("Room");
    room.AddComponent<Velmora::ClinicRoom>();
    GameObject& earpickObject = GameObject::Create("Earpick");
    earpick = &earpickObject.AddComponent<Velmora::Earpick>();
    // The component itself is switched off. The tests need it only as the holder of the three
    // tools, whose SkinIndex and ToolSkins they read.
    earpick->set_enabled(false);
    master->_EarPick = earpick;
    earpick->CottonSwab = &Tool<Velmora::CottonSwab>(earpickObject.transform(), 3);
    earpick->EarHairCutter = &Tool<Velmora::EarHairCutter>(earpickObject.transform(), 2);
    earpick->DrillTool = &Tool<Velmora::DrillTool>(earpickObject.transform(), 4);

    // The models are separate objects from the tools under the earpick, with the same skin counts
    // (3, 2, 4). Equipping has to change both sets, so keep the counts equal when changing one.
    GameObject& holder = GameObject::Create("SkinSettingObject");
    models = &holder.AddComponent<Velmora::SkinSettingObject>();
    models->CottonSwab = &Tool<Velmora::CottonSwab>(holder.transform(), 3);
    models->EarHairCutter = &Tool<Velmora::EarHairCutter>(holder.transform(), 2);
    models->DrillTool = &Tool<Velmora::DrillTool>(holder.transform(), 4);
    // Starts inactive so that opening the screen is what makes it appear.
    holder.SetActive(false);

    GameObject& root = engine::RectTransform::Create("SkinSettingUI").gameObject();
    screen = &root.AddComponent<SkinSettingUI>();
    screen->_SkinSettingObject = models;
    screen->_Panel = &GameObject::Create("Panel", &root.transform());
    screen->_TextToolName =
        &engine::RectTransform::Create("Name", &root.transform()).gameObject().AddComponent<engine::Text>();
    // Hangs under the panel, so the hint is only active in the hierarchy when the panel is active
    // too.
    screen->_LockedHint = &GameObject::Create("LockedHint", &screen->_Panel->transform());
    screen->_LockedHint->SetActive(false);
    // One button for each entry, filed by stage type, so the named fields below can be filled
    // without relying on the order of the entries.
    for (const auto& entry : SkinSettingUI::ToolEntries) {
      GameObject& b = GameObject::Create("Tool", &root.transform());
      auto& button = b.AddComponent<Velmora::ButtonSelectTool>();
      button._ImageSelected = &GameObject::Create("Selected", &b.transform());
      // The position in this list matters: "star" at index 1 is the picture that skin button 1 is
      // expected to take over when the swab is selected.
      button._ImageIcons = {{"circle", engine::Color(1, 0, 0, 1)}, {"star", engine::Color(0, 1, 0, 1)}};
      toolButtons[entry.stageType] = &button;
    }
    screen->_ButtonSelectToolCotton = toolButtons[StageType::Cotton];
    screen->_ButtonSelectToolCutter = toolButtons[StageType::Cutter];
    screen->_ButtonSelectToolLeaser = toolButtons[StageType::Laser];
    screen->_ButtonSelectToolDrill = toolButtons[StageType::Drill];
    screen->_ButtonSelectToolTweezers = toolButtons[StageType::BugTweezers];
    screen->_ButtonSelectToolDisinfect = toolButtons[StageType::Disinfect];
    // Nine buttons are more than any tool here has skins for. With the swab's three, the screen
    // must hide the other six. The index of a button is the index of the skin it stands for.
    for (int i = 0; i < SkinSettingUI::SkinButtonCount; ++i) {
      GameObject& b = engine::RectTransform::Create("Skin", &root.transform()).gameObject();
      auto& button = b.AddComponent<ButtonSkin>();
      button._ImageSelected = &GameObject::Create("Selected", &b.transform());
      button._ImageHatena = &GameObject::Create("Hatena", &b.transform());
      button._ImageRewardParent = &GameObject::Create("Reward", &b.transform());
      button._ImageIcon =
          &engine::RectTransform::Create("Icon", &b.transform()).gameObject().AddComponent<engine::Image>();
      screen->_ButtonSkins.emplace_back(&button);
    }
    // Comes after all the wiring, so the first frame already meets a complete screen.
    Ready();
    host.Step();
  }

  // Makes a tool whose number of skins is just the length of ToolSkins. The skins are empty
  // objects under the tool, which is enough to see which one is switched on.
  template <class T>
  T& Tool(engine::Transform& parent, int skins) {
    GameObject& go = GameObject::Create("Tool", &parent);
    auto& tool = go.AddComponent<T>();
    for (int i = 0; i < skins; ++i) tool.ToolSkins.emplace_back(&GameObject::Create("Skin", &go.transform()));
    return tool;
  }

  // Takes the host of the base fixture, which outlives it, so its destructor can still remove the
  // frame hook. No ad can be expected before a test calls Start().
  ScriptedRewardedAds ads{host};

  // The index is not checked; it must lie between 0 and SkinButtonCount - 1.
  ButtonSkin& Skin(int i) { return *screen->_ButtonSkins[static_cast<size_t>(i)]; }
  // Counts each button's own active flag, so the result does not depend on whether the screen
  // above it is showing.
  int ShownSkinButtons() {
    int n = 0;
    for (auto& b : screen->_ButtonSkins) n += b->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  // Gives the lowest selected index, or -1 when none is selected. A second selected button further
  // on would go unnoticed.
  int SelectedSkinButton() {
    for (int i = 0; i < SkinSettingUI::SkinButtonCount; ++i)
      if (Skin(i).IsSelected()) return i;
    return -1;
  }

  Velmora::Earpick* earpick = nullptr;
  Velmora::SkinSettingObject* models = nullptr;
  SkinSettingUI* screen = nullptr;
  // Looking up a stage type that has no entry would insert a null button, so use only types listed
  // in ToolEntries.
  std::map<StageType, Velmora::ButtonSelectTool*> toolButtons;
};

TEST_F(SkinSettingUITest, ToolButtonsAppearWithTheLevel) {
  const struct {
    int level;
    bool develop;
    std::vector<StageType> shown;
  } cases[] = {
      {1, false, {StageType::Cotton}},
      {3, false, {StageType::Cotton, StageType::Cutter}},
      {6, false, {StageType::Cotton, StageType::Cutter, StageType::Laser}},
      {11, false, {StageType::Cotton, StageType::Cutter, StageType::Laser, StageType::Drill}},
      {25, false, {StageType::Cotton, StageType::Cutter, StageType::Laser, StageType::Drill, StageType::BugTweezers}},
      {26,
       false,
       {StageType::Cotton, StageType::Cutter, StageType::Laser, StageType::Drill, StageType::BugTweezers,
        StageType::Disinfect}},
      {1,
       true,
       {StageType::Cotton, StageType::Cutter, StageType::Laser, StageType::Drill, StageType::BugTweezers,
        StageType::Disinfect}},
  };
  for (const auto& c : cases) {
    // Stage numbers count from 0 and levels from 1: level 26 is stage number 25.
    SetStageNum(c.level - 1);
    master->_IsDevelopMode = c.develop;
    screen->OpenSkinSetting();
    std::vector<StageType> shown;
    // Collected in the order of ToolEntries. The comparison minds the order, so the expected lists
    // above must follow it too.
    for (const auto& entry : SkinSettingUI::ToolEntries)
      if (toolButtons[entry.stageType]->gameObject().activeSelf()) shown.push_back(entry.stageType);
    EXPECT_EQ(shown, c.shown) << "level " << c.level << (c.develop ? " develop" : "");
    screen->CloseSkinSetting();
  }
}

TEST_F(SkinSettingUITest, OpeningShowsTheSwabWithOneButtonPerSkin) {
  SetStageNum(30);
  // Skin 2 is owned and equipped while skin 1 is left alone, so the lock in the middle shows that
  // each skin is judged by itself. Skin 0 is open without being enabled.
  master->SetEnabledToolSkin(StageType::Cotton, 2, 1);
  master->SetSelectToolSkin(StageType::Cotton, 2);
  screen->OpenSkinSetting();
  EXPECT_FALSE(Velmora::ClinicRoom::Instance()->gameObject().activeSelf());
  EXPECT_TRUE(models->gameObject().activeSelf());
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->_TextToolName->text, "Swab");
  EXPECT_TRUE(toolButtons[StageType::Cotton]->IsSelected());
  EXPECT_EQ(ShownSkinButtons(), 3);
  EXPECT_FALSE(Skin(0).IsLocked());
  EXPECT_TRUE(Skin(1).IsLocked());
  EXPECT_FALSE(Skin(2).IsLocked());
  EXPECT_EQ(SelectedSkinButton(), 2);
  EXPECT_EQ(models->CottonSwab->SkinIndex, 2);    // the model wears the equipped skin
  EXPECT_EQ(Skin(1)._ImageIcon->sprite, "star");  // the tool button's pictures

  screen->SelectToolDrill();
  EXPECT_EQ(screen->_TextToolName->text, "Drill");
  EXPECT_EQ(screen->SelectedStageType, StageType::Drill);
  EXPECT_FALSE(toolButtons[StageType::Cotton]->IsSelected());
  EXPECT_EQ(ShownSkinButtons(), 4);
  // No skin was saved for the drill, so it falls back to skin 0; the swab's choice of 2 does not
  // carry over.
  EXPECT_EQ(SelectedSkinButton(), 0);
  EXPECT_TRUE(models->DrillTool->gameObject().activeSelf());
  EXPECT_FALSE(models->CottonSwab->gameObject().activeSelf());

  screen->CloseSkinSetting();
  EXPECT_TRUE(Velmora::ClinicRoom::Instance()->gameObject().activeSelf());
  EXPECT_FALSE(models->gameObject().activeSelf());
  EXPECT_FALSE(screen->IsOpen());
}

TEST_F(SkinSettingUITest, EquippingAnOwnedSkinChangesTheRealToolAtOnceAndIsSaved) {
  SetStageNum(5);
  master->SetEnabledToolSkin(StageType::Cutter, 1, 1);
  screen->OpenSkinSetting();
  screen->SelectToolCutter();
  screen->SetSkin1();
  EXPECT_EQ(earpick->EarHairCutter->SkinIndex, 1);
  EXPECT_TRUE(earpick->EarHairCutter->ToolSkins[1]->activeSelf());
  EXPECT_EQ(models->EarHairCutter->SkinIndex, 1);
  EXPECT_EQ(master->GetSelectToolSkin(StageType::Cutter), 1);
  // The choice is stored per tool, so equipping the cutter leaves the swab at its default.
  EXPECT_EQ(master->GetSelectToolSkin(StageType::Cotton), 0);
  EXPECT_EQ(SelectedSkinButton(), 1);
  screen->SetSkinDefault();
  EXPECT_EQ(master->GetSelectToolSkin(StageType::Cutter), 0);
  // The cutter has skins 0 and 1 only. Index 5 is out of its range, and the default equipped just
  // before stays selected.
  screen->SetSkin5();  // no such skin for the cutter: nothing
  EXPECT_EQ(SelectedSkinButton(), 0);
}

TEST_F(SkinSettingUITest, WithoutAdUnlocksALockedSkinShowsAQuestionMarkAndIgnoresTaps) {
  SetStageNum(5);
  master->UseRewardUnlockToolSkin = false;
  // An ad is loaded and ready from here on, so the count of 0 at the end means that none was asked
  // for, not that none was available.
  ads.Start();
  screen->OpenSkinSetting();
  EXPECT_TRUE(Skin(1)._ImageHatena->activeSelf());
  EXPECT_FALSE(Skin(1)._ImageIcon->gameObject().activeSelf());
  EXPECT_FALSE(Skin(1)._ImageRewardParent->activeSelf());
  screen->SetSkin1();
  EXPECT_EQ(SelectedSkinButton(), 0);
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cotton, 1), 0);
  EXPECT_EQ(earpick->CottonSwab->SkinIndex, 0);
  // It does say why: a hint for a moment, and the button shakes in place.
  ASSERT_NE(screen->_LockedHint.get(), nullptr);
  EXPECT_TRUE(screen->_LockedHint->activeInHierarchy());
  // Read before another frame runs, as the place the button must return to.
  const engine::Vector3 rest = Skin(1).transform().localPosition();
  host.StepSeconds(0.1);
  screen->SetSkin1();  // again, while it shakes
  host.StepSeconds(Velmora::SkinSettingUI::LockedHintSeconds - 0.2);
  EXPECT_TRUE(screen->_LockedHint->activeSelf()) << "the second tap starts the hint's time again";
  host.StepSeconds(0.3);
  EXPECT_FALSE(screen->_LockedHint->activeSelf());
  // An exact comparison: a second shake that took the displaced position as its resting place
  // would leave the button shifted.
  EXPECT_EQ(Skin(1).transform().localPosition(), rest);
  EXPECT_EQ(SelectedSkinButton(), 0);
  EXPECT_EQ(ads.Shown(), 0) << "a locked skin asks for no ad";
}

TEST_F(SkinSettingUITest, ASkinUnlockedByAnAdIsOwnedEquippedAndSavedAtOnce) {
  SetStageNum(5);
  master->UseRewardUnlockToolSkin = true;
  screen->OpenSkinSetting();
  screen->SelectToolDrill();
  EXPECT_TRUE(Skin(3)._ImageRewardParent->activeSelf());
  EXPECT_TRUE(Skin(3)._ImageIcon->gameObject().activeSelf());  // the picture shows beside the badge
  EXPECT_FALSE(Skin(3)._ImageHatena->activeSelf());
  ads.Start();
  // The scripted SDK copies this when it is asked to show, so it must be set before the tap. With
  // Failure the ad is displayed and hidden with no reward in between.
  ads.ends = ScriptedRewardedAds::Ends::Failure;
  screen->SetSkin3();
  ads.Answer();
  EXPECT_EQ(ads.Keys(), std::vector<std::string>{"UnlockToolSkin"});
  EXPECT_TRUE(Skin(3).IsLocked());
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Drill, 3), 0);
  // The key proves the ad was asked for, yet a closed ad grants nothing: the skin stays locked and
  // the default stays selected.
  EXPECT_EQ(SelectedSkinButton(), 0);

  ads.SetLoaded(false);
  screen->SetSkin3();
  ads.Answer();
  // Still the one show from the failed try; with nothing loaded the tap never reaches the SDK's
  // show call.
  EXPECT_EQ(ads.Shown(), 1);
  EXPECT_TRUE(Skin(3).IsLocked());

  ads.SetLoaded(true);
  ads.ends = ScriptedRewardedAds::Ends::Success;
  screen->SetSkin3();
  ads.Answer();
  // The reward does three things without a further tap: it stores the skin as owned, stores it as
  // the drill's choice, and puts it on both the real tool and the model.
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Drill, 3), 1);
  EXPECT_EQ(master->GetSelectToolSkin(StageType::Drill), 3);
  EXPECT_FALSE(Skin(3).IsLocked());
  EXPECT_EQ(SelectedSkinButton(), 3);
  EXPECT_EQ(earpick->DrillTool->SkinIndex, 3);
  EXPECT_EQ(models->DrillTool->SkinIndex, 3);
  screen->SetSkin3();  // equipping the now-owned skin needs no second ad
  ads.Answer();
  // Four taps, two shows: the failed ad and the rewarded one. The tap without a loaded ad and the
  // tap on the owned skin add none.
  EXPECT_EQ(ads.Shown(), 2);
}

TEST_F(SkinSettingUITest, TheOpenButtonShowsFromTheSecondStageOn) {
  GameObject& open = engine::RectTransform::Create("Open", &screen->transform()).gameObject();
  // The constructor leaves this field unset, so the other tests open and close the screen without
  // an open button.
  screen->_ButtonOpen = &open.AddComponent<engine::Button>();
  // Starts from hidden, so that what is seen after each Show() is that call's own doing. At stage
  // number 0 it must leave the screen off.
  screen->Hide();
  SetStageNum(0);
  screen->Show();
  EXPECT_FALSE(screen->gameObject().activeSelf());
  SetStageNum(1);
  screen->Show();
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_TRUE(open.activeSelf());
  screen->OpenSkinSetting();
  // The button gives way while the settings are open and returns when they close.
  EXPECT_FALSE(open.activeSelf());
  screen->CloseSkinSetting();
  EXPECT_TRUE(open.activeSelf());
}

}  // namespace
}  // namespace gametest
