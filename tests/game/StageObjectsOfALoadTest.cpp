// A load of the game scene builds only the stage objects it can play: the
// row of the saved stage number in each table, the rest of its group and
// the row after it, and the VIP stages when a VIP may come. Any other
// stage a row names is built when the stage manager first looks for it,
// the same tree as a load would have built, and a broken layout met then
// fails that row, reported once.
#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "engine/core/TestHost.h"
#include "game/scene/StageBuilder.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

using Velmora::StageBuilder;

// One table for all three ways of playing: rows 1-8 with group levels
// 1, 2, 2, 3, 4, 4, 4, 5 and the VIP value of each row.
void LayTables(engine::Engine& engine, const std::vector<int>& vip = std::vector<int>(8, -1)) {
  const int levels[] = {1, 2, 2, 3, 4, 4, 4, 5};
  std::string text = "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToolSkinGauge\tVIP";
  for (int r = 0; r < 8; ++r)
    text += "\n" + std::to_string(r + 1) + "\t" + std::to_string(r + 1) + "\t10\tx\t10\tx\t" +
            std::to_string(levels[r]) + "\t10\t" + std::to_string(vip[static_cast<size_t>(r)]);
  for (const char* table : StageBuilder::kTableNames) engine.resources().SetOverride(table, text);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

TEST(StageObjectsOfALoad, TheRowItsGroupAndTheRowAfterInTheOrderOfTheTables) {
  engine::TestHost host;
  LayTables(host.engine());
  const struct {
    int stageNum;
    bool vip;
    const char* names;
  } cases[] = {
      {0, false, "Stage01 Stage02"},
      // A group of two: its second ear, and the row the next ear is
      // looked up in.
      {1, false, "Stage02 Stage03 Stage04"},
      {4, false, "Stage05 Stage06 Stage07 Stage08"},
      // The last row has none after it; past it the table plays again.
      {7, false, "Stage08"},
      {9, false, "Stage02 Stage03 Stage04"},
      {0, true, "Stage01 Stage02 StageVIP01 StageVIP02 StageVIP03 StageVIP04"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Joined(StageBuilder::StageObjectNamesForLoad(c.stageNum, c.vip)), c.names) << c.stageNum;
}

TEST(StageObjectsOfALoad, AVipCanComeWhenTheRowOffersOne) {
  engine::TestHost host;
  const struct {
    int vip;
    bool startVipDone;
    bool possible;
  } cases[] = {{-1, false, false}, {0, false, true}, {0, true, false}, {3, true, true}};
  for (const auto& c : cases) {
    std::vector<int> vips(8, -1);
    vips[2] = c.vip;
    LayTables(host.engine(), vips);
    EXPECT_EQ(StageBuilder::VipPossible(2, c.startVipDone), c.possible) << c.vip << " " << c.startVipDone;
    EXPECT_FALSE(StageBuilder::VipPossible(1, c.startVipDone)) << "row 2 offers none";
  }
}

class StageObjectsOfALoadScene : public GameSceneFixture {
 protected:
  void LoadTablesAndGame() {
    LayTables(host.engine());
    LoadGame();
  }

  std::vector<std::string> BuiltStages() {
    std::vector<std::string> names;
    for (engine::Transform* child : stages().transform().children()) names.push_back(child->gameObject().name());
    return names;
  }

  /// The tree of a stage object as its builder made it: names, tags,
  /// layers, activity, components and local poses.
  static std::string Shape(const engine::GameObject& stage) {
    std::ostringstream out;
    stage.VisitTree(true, [&](const engine::GameObject& go) {
      int depth = 0;
      for (const engine::Transform* t = go.transform().parent(); t; t = t->parent()) ++depth;
      const engine::Vector3 p = go.transform().localPosition();
      out << depth << ' ' << go.name() << ' ' << go.tag() << ' ' << go.layer() << ' ' << go.activeSelf() << ' ' << p.x
          << ',' << p.y << ',' << p.z;
      for (const auto& c : go.components()) out << ' ' << typeid(*c).name();
      out << '\n';
    });
    return out.str();
  }

  engine::GameObject* StageObject(const std::string& name) {
    for (engine::Transform* child : stages().transform().children())
      if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
  }
};

TEST_F(StageObjectsOfALoadScene, TheSceneHoldsTheStagesOfThisLoadAndPlaysThem) {
  SetStageNum(1);
  LoadTablesAndGame();
  EXPECT_EQ(Joined(BuiltStages()), "Stage02 Stage03 Stage04");
  ASSERT_TRUE(StepToStartButton());
  EXPECT_EQ(stage().gameObject().name(), "Stage02");
  ASSERT_EQ(stages().MultiStages.size(), 2u) << "the group's second ear, then the current one";
  EXPECT_EQ(stages().MultiStages[0]->gameObject().name(), "Stage03");
  EXPECT_EQ(Joined(BuiltStages()), "Stage02 Stage03 Stage04") << "nothing more was built";
}

TEST_F(StageObjectsOfALoadScene, AStageTheLoadLeftOutIsBuiltAsALoadBuildsItWhenARowNamesIt) {
  LoadTablesAndGame();
  ASSERT_TRUE(StepToStartButton());
  ASSERT_EQ(StageObject("Stage06"), nullptr);
  Velmora::Stage* late = stages().LoadStage(stages().DataChache, 6);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->gameObject().name(), "Stage06");
  EXPECT_FALSE(late->gameObject().activeSelf()) << "out of play until the flow brings it in";
  EXPECT_EQ(stages().LoadStage(stages().DataChache, 6), late) << "built once";
  const std::string lateShape = Shape(late->gameObject());

  // The load that plays row 6 builds it with the scene (as built: the
  // flow has not started).
  SetStageNum(5);
  host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
  engine::GameObject* built = StageObject("Stage06");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(lateShape, Shape(*built));
  EXPECT_NE(lateShape.find(" Ear_"), std::string::npos) << "with its own ear";
  EXPECT_GT(std::count(lateShape.begin(), lateShape.end(), '\n'), 20) << "and its targets";
}

TEST_F(StageObjectsOfALoadScene, ABrokenLayoutMetOnFirstUseFailsItsRowAndIsReadOnce) {
  host.engine().resources().SetOverride("stages/Stage06", "{\n \"steps\": [\"Cot");
  LoadTablesAndGame();
  ASSERT_TRUE(StepToStartButton()) << "the stage in play does not need it";
  for (int attempt = 1; attempt <= 2; ++attempt) {
    try {
      (void)stages().LoadStage(stages().DataChache, 6);
      ADD_FAILURE() << "attempt " << attempt << ": a broken layout loaded";
    } catch (const Velmora::ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("no stage object named \"Stage06\""), std::string::npos) << what;
      EXPECT_NE(what.find("stages/Stage06:2:16: stage object \"stages/Stage06\": is not a JSON object"),
                std::string::npos)
          << "with the layout's own fault: " << what;
    }
  }
  EXPECT_EQ(host.log().CountContaining("stage object \"stages/Stage06\": is not a JSON object"), 1);
  EXPECT_EQ(StageObject("Stage06"), nullptr) << "no half-built stage is left behind";
}

}  // namespace
}  // namespace gametest
