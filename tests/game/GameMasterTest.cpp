// The game master's saved progress, its keys and derived values.
#include "tests/game/GameSceneFixture.h"

#include "game/core/MyPrefsManager.h"

namespace gametest {
namespace {

using Velmora::ClinicRoomSkin;
using Velmora::ClinicRoomSkinType;
using Velmora::GameMaster;
using Velmora::StageType;

// Runs on the core fixture's game master without loading the game scene; a test adds the stage,
// table or prefs manager it needs before calling Ready().
class GameMasterTest : public CoreFixture {};

TEST_F(GameMasterTest, AFreshInstallIsOnLevelOne) {
  AddStage("Stage01");
  Table("velmora_multi", {"1\t1\t10\tx\t0\tx\t1\t0\t-1"});
  Ready();
  // The saved stage number counts from 0 and the level from 1, so an empty save gives 0 and 1.
  EXPECT_EQ(master->StageNum(), 0);
  EXPECT_EQ(master->Level(), 1);
  EXPECT_TRUE(master->IsFirstStage());
  EXPECT_TRUE(master->IsUpgradeRoomHideLevel());
  EXPECT_FALSE(master->IsSkinFloorStart());
  EXPECT_EQ(master->Coin(), 0);
  master->AddCoin(120);
  master->SubCoin(200);  // no lower bound: callers check HasCoin
  EXPECT_EQ(master->CoinNum(), -80);
  // With 120 - 200 = -80 coins, even a price of 0 cannot be paid.
  EXPECT_FALSE(master->HasCoin(0));
}

TEST_F(GameMasterTest, TheReviewLevelDependsOnTheMode) {
  Ready();
  const struct {
    bool multi;
    int stageNum;
    bool review;
  } cases[] = {{true, 1, false}, {true, 2, true}, {true, 3, false}, {false, 2, false}, {false, 3, true}};
  // The same master serves all the cases, so mode and stage number must be read afresh on every
  // call. Just one stage number matches per mode: 2 with groups, 3 with single ears.
  for (const auto& c : cases) {
    master->IsMultiStageMode = c.multi;
    SetStageNum(c.stageNum);
    EXPECT_EQ(master->IsReviewLevel(), c.review) << c.multi << " " << c.stageNum;
  }
}

TEST_F(GameMasterTest, SavedKeysAreTheEnumNames) {
  Ready();
  // These strings are the keys of players' saved progress. Renaming an enum value or a prefix
  // would make existing saves unreadable under the new key.
  EXPECT_EQ(GameMaster::ClinicRoomSkinKey(ClinicRoomSkin::MedicalTrolley), "ClinicRoomSkin_MedicalTrolley");
  EXPECT_EQ(GameMaster::VIPKey(12), "VIPKeyPrefix_12");
  EXPECT_EQ(GameMaster::SelectToolSkinKey(StageType::BugTweezers), "SelectToolSkinKeyPrefix_BugTweezers");
  EXPECT_EQ(GameMaster::EnabledToolSkinKey(StageType::Drill, 3), "EnabledToolSkinKeyPrefix_Drill_3");
  EXPECT_EQ(Velmora::MyPrefsManager::ClinicRoomSkinLevelKey(ClinicRoomSkinType::Station),
            "ClinicRoomSkinLevelPrefix_Station");
  // Index 10 and on get keys of their own; tools never share one.
  master->SetEnabledToolSkin(StageType::Cotton, 1, 1);
  master->SetEnabledToolSkin(StageType::Cotton, 10, 1);
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cotton, 1), 1);
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cotton, 10), 1);
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cutter, 1), 0);
  // An index that was not saved reads as 0, even for a tool with other skins enabled.
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Cotton, 0), 0);
}

TEST_F(GameMasterTest, ItemAndVipStatesSurviveAsSaved) {
  auto& prefs = managers->AddComponent<Velmora::MyPrefsManager>();
  Ready();
  master->AddClinicRoomSkin(ClinicRoomSkin::Chair);
  master->SkipClinicRoomSkin(ClinicRoomSkin::Clock);
  // A saved state of 1 means owned and 2 skipped, while 0 means undecided. HasSkin() accepts 1 but
  // not 2, so a skipped item does not count as owned.
  EXPECT_TRUE(master->HasSkin(ClinicRoomSkin::Chair));
  EXPECT_TRUE(master->HasClinickSkin(ClinicRoomSkin::Chair));
  EXPECT_EQ(master->GetClinicRoomSkin(ClinicRoomSkin::Clock), 2);
  EXPECT_FALSE(master->HasSkin(ClinicRoomSkin::Clock));
  master->SetVIP(7);
  master->SkipVIP(8);
  EXPECT_EQ(master->GetVIP(7), 1);
  EXPECT_EQ(master->GetVIP(8), 2);
  EXPECT_EQ(master->GetVIP(9), 0);
  // A room skin level that was not saved reads as 1, unlike the VIP state, which starts at 0.
  EXPECT_EQ(prefs.GetClinicRoomSkinLevel(ClinicRoomSkinType::Dector), 1);
  prefs.SetClinicRoomSkinLevel(ClinicRoomSkinType::Dector, 4);
  EXPECT_EQ(prefs.GetClinicRoomSkinLevel(ClinicRoomSkinType::Dector), 4);
  master->DebugUnlockAllSkin();
  EXPECT_EQ(master->GetEnabledToolSkin(StageType::Disinfect, 9), 1);
  master->DebugReset();
  // The reset brings back the values of a fresh install: 0 for the VIP state and 1 for the skin
  // level.
  EXPECT_EQ(master->GetVIP(7), 0);
  EXPECT_EQ(prefs.GetClinicRoomSkinLevel(ClinicRoomSkinType::Dector), 1);
}

}  // namespace
}  // namespace gametest
