// The stage manager: the saved stage number to table row mapping, object
// names, gauge begin values, groups, VIP stages, the clear item, and the
// errors of broken content.
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

using Velmora::ContentError;
using Velmora::MyStageManager;
using Velmora::StageType;

// Row numbers start at 0. With 100 rows, stage numbers 0 to 99 map to themselves; later ones cycle
// over the 85 rows from 15 to 99, as 15 + (n - 100) % 85. So 184 gives 15 + 84 = 99, 185 wraps to
// 15, and 1000 gives 15 + 50 = 65.
TEST(MyStageManagerNames, StageIndexPlaysTheFirstFifteenRowsOnceThenCycles) {
  const struct {
    int n, index;
  } cases[] = {{0, 0}, {99, 99}, {100, 15}, {101, 16}, {184, 99}, {185, 15}, {1000, 15 + (900 % 85)}};
  for (const auto& c : cases) EXPECT_EQ(MyStageManager::StageIndexFor(c.n, 100), c.index) << c.n;
  // A table no longer than the rows played once cycles whole instead of
  // dividing by zero.
  EXPECT_EQ(MyStageManager::StageIndexFor(12, 10), 2);
  // With exactly 15 rows the cycling part would be empty, so the plain remainder applies: 20 % 15
  // = 5.
  EXPECT_EQ(MyStageManager::StageIndexFor(20, 15), 5);
}

TEST(MyStageManagerNames, IdPiecesArePaddedToTwoDigits) {
  // Two digits is a minimum width, not a limit: "1-2" becomes 01 and 02, while "100" keeps its
  // three digits. A piece that is not a number is appended as it stands, so "3-A" gives 03 and
  // then A. The last case is one above the largest signed 64-bit value and must keep its digits.
  const struct {
    const char* id;
    const char* name;
  } cases[] = {{"7", "Stage07"},
               {"07", "Stage07"},
               {"1-2", "Stage0102"},
               {"12", "Stage12"},
               {"3-A", "Stage03A"},
               {"100", "Stage100"},
               // A dash separates pieces; a plus sign and leading zeros go
               // as the number reads; an id beyond any integer still has a name.
               {"-3", "Stage03"},
               {"+5", "Stage05"},
               {"0-007", "Stage0007"},
               {"99999999999999999999", "Stage99999999999999999999"},
               {"1-9223372036854775808", "Stage019223372036854775808"}};
  for (const auto& c : cases) EXPECT_EQ(MyStageManager::StageObjectName(c.id), c.name) << c.id;
  EXPECT_EQ(MyStageManager::VipStageObjectName(2), "StageVIP02");
}

class MyStageManagerTest : public CoreFixture {};

// A gauge begins at the end value of the row before, or at 0 when that row ended at 100 or there
// is no row before. The two gauges restart independently of each other.
TEST_F(MyStageManagerTest, GaugesBeginWhereThePreviousRowEndedAndRestartAfterAFullOne) {
  master->IsMultiStageMode = false;
  for (const char* n : {"Stage01", "Stage02", "Stage03", "Stage04"}) AddStage(n);
  // Counting fields from 0, field 1 gives the stage id, field 2 the end of the tool gauge, field 4
  // the end of the skin gauge and field 6 the group level.
  Table("velmora", {"1\t1\t20\tx\t50\tx\t1\t0\t-1", "2\t2\t40\tx\t100\tx\t2\t0\t-1", "3\t3\t100\tx\t30\tx\t3\t0\t-1",
                    "4\t4\t5\tx\t60\tx\t4\t0\t-1"});
  Ready();
  // Row 2 fills the skin gauge to 100, so stage number 2 restarts skin at 0 while its tool gauge
  // goes on from 40. Row 3 then fills the tool gauge, so stage number 3 starts the tool at 0 and
  // skin at 30.
  const struct {
    int stageNum, toolBegin, toolEnd, skinBegin, skinEnd;
  } cases[] = {{0, 0, 20, 0, 50}, {1, 20, 40, 50, 100}, {2, 40, 100, 0, 30}, {3, 0, 5, 30, 60}};
  for (const auto& c : cases) {
    SetStageNum(c.stageNum);
    // The cached stage is dropped so that LoadData works from the new stage number and not from
    // the stage of the previous case.
    manager->StageChache = nullptr;
    auto* s = manager->LoadData();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->BeginNewToolGauge, c.toolBegin) << c.stageNum;
    EXPECT_EQ(s->EndNewToolGauge, c.toolEnd) << c.stageNum;
    EXPECT_EQ(s->BeginSkinGauge, c.skinBegin) << c.stageNum;
    EXPECT_EQ(s->EndSkinGauge, c.skinEnd) << c.stageNum;
    // The clear reward is checked only as a range, 30 to 50 with both ends allowed, because these
    // rows do not fix one amount.
    EXPECT_GE(s->StageClearCoin, 30);
    EXPECT_LE(s->StageClearCoin, 50);
  }
}

// Rows 1 to 3 share level 5 and form one group. LoadData returns its first row, and MultiStages
// holds just the rows after it, hence two entries for a group of three.
TEST_F(MyStageManagerTest, AGroupHoldsTheFollowingRowsOfItsLevel) {
  master->IsMultiStageMode = true;
  for (const char* n : {"Stage01", "Stage02", "Stage03", "Stage04", "Stage05"}) AddStage(n);
  Table("velmora_multi", {"1\t1\t10\tx\t0\tx\t5\t0\t-1", "2\t2\t20\tx\t0\tx\t5\t0\t-1", "3\t3\t30\tx\t0\tx\t5\t0\t-1",
                          "4\t4\t40\tx\t0\tx\t6\t0\t-1", "5\t5\t50\tx\t0\tx\t7\t0\t-1"});
  Ready();
  auto* first = manager->LoadData();
  ASSERT_EQ(first->gameObject().name(), "Stage01");
  ASSERT_EQ(manager->MultiStages.size(), 2u);
  EXPECT_EQ(manager->MultiStages[0]->gameObject().name(), "Stage02");
  EXPECT_EQ(manager->MultiStages[1]->gameObject().name(), "Stage03");
  // The next ears, then the end of the group.
  EXPECT_EQ(manager->LoadNextStage()->gameObject().name(), "Stage02");
  EXPECT_EQ(manager->LoadNextStage()->gameObject().name(), "Stage03");
  // Stepping past the group does not give null while the table has more rows. It gives row 4,
  // whose level 6 differs from 5, so a caller must compare levels to notice the end of the group.
  EXPECT_EQ(manager->LoadNextStage()->MultiStageLevel, 6);
  // The gauge stage is the group's last row; the group has three rows.
  EXPECT_EQ(manager->LoadGaugeStage()->gameObject().name(), "Stage03");
  EXPECT_EQ(manager->GaugeStageCount, 3);
}

// Both rows have level 1, so the group runs to the end of the table. LoadNextStage gives the
// second row once and then null: it does not wrap round to the first row.
TEST_F(MyStageManagerTest, AGroupOnTheLastRowEndsThere) {
  master->IsMultiStageMode = true;
  AddStage("Stage01");
  AddStage("Stage02");
  Table("velmora_multi", {"1\t1\t10\tx\t0\tx\t1\t0\t-1", "2\t2\t20\tx\t0\tx\t1\t0\t-1"});
  Ready();
  manager->LoadData();
  EXPECT_EQ(manager->MultiStages.size(), 1u);
  EXPECT_NE(manager->LoadNextStage(), nullptr);
  EXPECT_EQ(manager->LoadNextStage(), nullptr);
  EXPECT_EQ(manager->LoadGaugeStage()->gameObject().name(), "Stage02");
  EXPECT_EQ(manager->GaugeStageCount, 2);
}

// SetVIP replaces the cached stage with the chosen VIP stage and refills MultiStages. It is called
// twice on one manager, so the second call must not keep entries from the first.
TEST_F(MyStageManagerTest, AVipCustomerBringsDrawnEarsAndPaysFiveHundred) {
  master->IsMultiStageMode = true;
  AddStage("Stage01");
  for (int i = 1; i <= 4; ++i) AddStage(MyStageManager::VipStageObjectName(i)).IsVIP = true;
  Table("velmora_multi", {"1\t1\t10\tx\t20\tx\t1\t0\t0", "2\t2\t20\tx\t0\tx\t2\t0\t-1"});
  Ready();
  manager->LoadData();
  for (int level : {5, 11}) {
    manager->SetVIP(3, level);
    auto* vip = manager->StageChache.get();
    EXPECT_EQ(vip->gameObject().name(), "StageVIP03");
    EXPECT_EQ(vip->StageClearCoin, 500);
    // The gauge ends remain those of ordinary row 1, 10 and 20, although the object shown is a VIP
    // stage.
    EXPECT_EQ(vip->EndNewToolGauge, 10);
    EXPECT_EQ(vip->EndSkinGauge, 20);
    // Level 10 is the highest with one further ear. From 11 on there are two, so a group has three
    // ears in all.
    const size_t further = level > 10 ? 2 : 1;
    ASSERT_EQ(manager->MultiStages.size(), further) << level;
    for (auto& s : manager->MultiStages) {
      EXPECT_NE(s.get(), vip);
      // With one further ear, customer 3 is followed by StageVIP04. With two, the test asks only
      // that neither is the first ear again.
      if (level <= 10) {
        EXPECT_EQ(s->gameObject().name(), "StageVIP04");
      }
    }
  }
}

// The stage number counts from 0, so 19 is the twentieth stage and 39 the fortieth. The coin still
// comes at 999, the thousandth stage, but no longer at 1019, although 1020 is also a multiple of
// twenty.
TEST_F(MyStageManagerTest, TheClearItemIsACoinEveryTwentiethStage) {
  master->IsMultiStageMode = false;
  AddStage("Stage01");
  Table("velmora", {"1\t1\t10\tx\t0\tx\t1\t0\t-1"});
  Ready();
  manager->LoadData();
  const struct {
    int n;
    StageType item;
  } cases[] = {{0, StageType::None},   {18, StageType::None},   {19, StageType::Coin},  {39, StageType::Coin},
               {999, StageType::Coin}, {1000, StageType::None}, {1019, StageType::None}};
  for (const auto& c : cases) {
    SetStageNum(c.n);
    EXPECT_EQ(manager->StageClearGetItem(), c.item) << c.n;
  }
}

// In the messages rows count from 1 and columns from 0: "ten" is the third field and is reported
// as column 2. The short row is reported for column 8, the last one needed, and not for the first
// missing field. An empty table has no row to name.
TEST_F(MyStageManagerTest, BrokenContentNamesTheResourceRowAndColumn) {
  master->IsMultiStageMode = false;
  AddStage("Stage01");
  Ready();
  const struct {
    std::vector<std::string> rows;
    const char* message;
  } cases[] = {
      {{"1\t1\tten\tx\t0\tx\t1\t0\t-1"}, "stage table \"velmora\", row 1, column 2: \"ten\" is not a decimal integer"},
      {{"1\t1\t10\tx\t0"}, "stage table \"velmora\", row 1, column 8: the row has only 5 fields"},
      {{"1\t9\t10\tx\t0\tx\t1\t0\t-1"}, "stage table \"velmora\", row 1, column 1: no stage object named \"Stage09\""},
      {{}, "stage table \"velmora\": the table has no stage rows"},
  };
  for (const auto& c : cases) {
    Table("velmora", c.rows);
    manager->StageChache = nullptr;
    // The exception is caught by hand because its text is checked too. Searching with find lets
    // the message carry more text around the expected part.
    try {
      manager->LoadData();
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Asked through the master, a content error does not reach the caller as an exception: Stage
// returns null and LoadError keeps the message.
TEST_F(MyStageManagerTest, AMissingTableStopsTheStageWithItsName) {
  master->IsMultiStageMode = false;
  Ready();
  host.engine().resources().set_assetsDir("/nonexistent");
  EXPECT_EQ(master->Stage(), nullptr);
  EXPECT_NE(master->LoadError().find("stage table \"velmora\": the resource does not exist"), std::string::npos)
      << master->LoadError();
}

}  // namespace
}  // namespace gametest
