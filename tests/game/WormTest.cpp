// Bugs on the tray, through the whole scene: each caught worm is laid in a
// row at the x that the worms still in the ear give, the tweezers come back
// for the next one, and only the catch that empties the ear counts the step.
#include "tests/game/GameSceneFixture.h"

#include <vector>

#include "game/autoplay/AutoplayBot.h"
#include "game/tools/Earpick.h"
#include "game/tools/Worm.h"

namespace gametest {
namespace {

class WormTest : public GameSceneFixture {
 protected:
  /// One ear: the single-ear table holding only `stageId`.
  void OnlyStage(const std::string& stageId) {
    GameSettings(R"({"IsMultiStageMode": false})");
    host.engine().resources().SetOverride(
        "velmora", "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToolSkinGauge\tVIP\n1\t" + stageId +
                       "\t10\tx\t10\tx\t1\t10\t-1\n");
  }
};

TEST_F(WormTest, EachWormLiesOnTheTrayAtTheXItsCountGivesAndOnlyTheLastCatchCountsTheStep) {
  OnlyStage("43");  // laser, then three worms, then the cutter
  LoadGame();
  Velmora::Autoplay::AutoplayBot bot(host.engine(), {});
  std::vector<float> trayX;
  std::vector<int> stepsAtLanding;
  std::vector<engine::Ref<Velmora::Worm>> onTray;
  const bool done = host.StepUntil(
      [&] {
        bot.AfterFrame();
        bot.BeforeFrame();
        auto* tray = gm().Tray();
        for (auto* worm : tray->GetComponentsInChildren<Velmora::Worm>(true)) {
          if (std::find(onTray.begin(), onTray.end(), engine::Ref<Velmora::Worm>(worm)) != onTray.end()) continue;
          onTray.emplace_back(worm);
          trayX.push_back(worm->transform().localPosition().x);
          stepsAtLanding.push_back(stage().StageTypeIndex);
        }
        return onTray.size() == 3 && stage().StageType() == Velmora::StageType::Cutter;
      },
      120);
  ASSERT_TRUE(done) << Velmora::Autoplay::AutoplayBot::Leftover(stage());
  ASSERT_EQ(trayX.size(), 3u);
  // The tray faces straight ahead, so the random push along it leaves x alone.
  const float expected[] = {0.3f, 0.0f, -0.3f};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(trayX[i], expected[i], 1e-4f) << i;
  // The first two catches brought the tweezers back within the same step.
  EXPECT_EQ(stepsAtLanding[0], 1);
  EXPECT_EQ(stepsAtLanding[1], 1);
  EXPECT_EQ(gm().EarPick()->check, 2);
  EXPECT_EQ(onTray[0]->transform().localScale(), engine::Vector3(0.75f));
}

}  // namespace
}  // namespace gametest
