// The autoplay bot plays a stage where warts stay in the ear while another
// tool is played, through the whole scene and the real input path: it takes
// every target of that tool without costing a wart any patience, in the
// layouts that catch a careless way: a wart straight between the tool and
// its target, warts that leave only a narrow pass by the drag rectangle's
// edge, hard wax by the tool's way in (the drill's hit pause) and the swab,
// whose tip swings ahead of its stick.
#include "tests/game/GameSceneFixture.h"

#include <string>
#include <vector>

#include "game/autoplay/AutoplayBot.h"
#include "game/tools/EndParts.h"

namespace gametest {
namespace {

class AutoplaySteeringTest : public GameSceneFixture {
 protected:
  /// One ear: the single-ear table holding only the stage object `json`.
  void OnlyStage(const std::string& json) {
    GameSettings(R"({"IsMultiStageMode": false})");
    host.engine().resources().SetOverride("stages/Stage90", json);
    host.engine().resources().SetOverride(
        "velmora",
        "No\tStageID\tToolGauge\tTool\tSkinGauge\tNote\tGroup\tToolSkinGauge\tVIP\n1\t90\t10\tx\t10\tx\t1\t10\t-1\n");
  }
};

std::string Target(const char* kind, float u, float v) {
  return std::string(R"({"kind": ")") + kind + R"(", "u": )" + std::to_string(u) + R"(, "v": )" + std::to_string(v) +
         R"(, "depth": 0.05})";
}

TEST_F(AutoplaySteeringTest, TheBotTakesEveryTargetBesideTheWartsWithoutHurtingOne) {
  const struct {
    const char* what;
    const char* tool;
    std::vector<std::string> targets;
  } cases[] = {
      {"a wart between the swab and its flakes",
       "Cotton",
       {Target("Ibo", 0.5f, 0.42f), Target("Prokuso", 0.5f, 0.6f), Target("Prokuso", 0.34f, 0.62f),
        Target("Prokuso", 0.7f, 0.55f)}},
      {"flakes around two warts: the swab's tip swings wide at each turn",
       "Cotton",
       {Target("Ibo", 0.563f, 0.49f), Target("Ibo", 0.377f, 0.542f), Target("Prokuso", 0.372f, 0.417f),
        Target("Prokuso", 0.652f, 0.634f), Target("Prokuso", 0.489f, 0.336f), Target("Prokuso", 0.692f, 0.381f),
        Target("Prokuso", 0.342f, 0.316f)}},
      {"warts leaving a narrow pass by the edge to a hair",
       "Cutter",
       {Target("Ibo", 0.3f, 0.42f), Target("Ibo", 0.46f, 0.5f), Target("Earhair", 0.16f, 0.53f),
        Target("Earhair", 0.75f, 0.3f)}},
      {"hard wax where the drill comes in, warts beyond it",
       "Drill",
       {Target("Ibo", 0.602f, 0.437f), Target("Ibo", 0.318f, 0.527f), Target("Ibo", 0.52f, 0.55f),
        Target("Ibo", 0.314f, 0.41f), Target("Katakuso", 0.825f, 0.267f), Target("Katakuso", 0.646f, 0.282f),
        Target("Katakuso", 0.458f, 0.283f), Target("Katakuso", 0.817f, 0.518f), Target("Katakuso", 0.205f, 0.275f)}},
      {"a wart between the tweezers and a worm",
       "BugTweezers",
       {Target("Ibo", 0.55f, 0.4f), Target("Worm", 0.55f, 0.58f), Target("Worm", 0.35f, 0.3f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string targets;
    for (const std::string& t : c.targets) targets += (targets.empty() ? "" : ", ") + t;
    OnlyStage(std::string(R"({"steps": [")") + c.tool + R"(", "Laser"], "targets": [)" + targets + "]}");
    if (Loads() == 0) {
      LoadGame();
    } else {
      host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
      host.Step();
    }
    Velmora::Autoplay::AutoplayBot bot(host.engine(), {});
    bool failed = false;
    const bool done = host.StepUntil(
        [&] {
          bot.AfterFrame();
          bot.BeforeFrame();
          failed = failed || gm().FaildFlag;
          return gm().Stage() != nullptr && stage().StageType() == Velmora::StageType::Laser;
        },
        60);
    EXPECT_TRUE(done) << Velmora::Autoplay::AutoplayBot::Leftover(stage());
    EXPECT_FALSE(failed);
    const auto warts = stage().gameObject().GetComponentsInChildren<Velmora::EndParts>(true);
    ASSERT_FALSE(warts.empty());
    for (const auto* wart : warts) EXPECT_EQ(wart->IboHitPoint.HitPoint, Velmora::IboHitPoint::DefaultHitPoint);
  }
}

}  // namespace
}  // namespace gametest
