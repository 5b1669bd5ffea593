// What every tool shares: its skins (at least three, each its own look; an
// index out of range shows skin 0; the last is followed by the first) and
// the remembered start positions.
#include "tests/game/GameSceneFixture.h"

#include <set>

#include "engine/render/MeshRenderer.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/tools/ToolPositions.h"

namespace gametest {
namespace {

using Velmora::ToolBehaviour;

class ToolTest : public CoreFixture {
 protected:
  // The skins are built straight after the component is added, so they are in place before a test
  // calls Ready(). Tool has to derive from ToolBehaviour, as `tools` stores base pointers; it does
  // not own the objects.
  template <class Tool, class Build>
  Tool& Make(const char* name, Build build) {
    auto& tool = engine::GameObject::Create(name).AddComponent<Tool>();
    build(tool);
    tools.push_back(&tool);
    return tool;
  }
  // A new tool has to be added here to be covered by the tests that loop over `tools`.
  void MakeAll() {
    Make<Velmora::CottonSwab>("CottonSwab", Velmora::ToolSkins::BuildCottonSwabSkins);
    Make<Velmora::LaserTherapyTool>("Laser", Velmora::ToolSkins::BuildLaserSkins);
    Make<Velmora::EarHairCutter>("Cutter", Velmora::ToolSkins::BuildCutterSkins);
    Make<Velmora::DrillTool>("Drill", Velmora::ToolSkins::BuildDrillSkins);
    Make<Velmora::BugTweezers>("Tweezers", Velmora::ToolSkins::BuildTweezersSkins);
    Make<Velmora::Disinfect>("Spray", Velmora::ToolSkins::BuildDisinfectSkins);
  }
  std::vector<ToolBehaviour*> tools;
};

TEST_F(ToolTest, EveryToolHasThreeOrMoreSkinsThatLookDifferent) {
  MakeAll();
  Ready();
  for (ToolBehaviour* tool : tools) {
    const auto& skins = tool->GetSkinGameObjests();
    ASSERT_GE(skins.size(), 3u) << tool->gameObject().name();
    // Equal looks collapse into one entry, so the set is smaller than the list of skins as soon as
    // two skins match.
    std::set<std::string> looks;
    for (const auto& skin : skins) {
      std::string look;
      // A look is the skin's material names joined in order. The slash keeps the names apart:
      // without it \"ab\" + \"c\" and \"a\" + \"bc\" would give the same text. Skins that differ
      // in shape alone count as equal.
      for (auto* r : skin->GetComponentsInChildren<engine::MeshRenderer>(true)) look += r->sharedMaterial()->name + "/";
      looks.insert(look);
    }
    EXPECT_EQ(looks.size(), skins.size()) << tool->gameObject().name();
  }
}

TEST_F(ToolTest, SetSkinShowsOneSkinAndOutOfRangeIndicesShowTheFirst) {
  MakeAll();
  Ready();
  for (ToolBehaviour* tool : tools) {
    const int n = static_cast<int>(tool->ToolSkins.size());
    // With three skins the cases are 1 to 1, 2 to 2, 3 to 0, 8 to 0 and -1 to 0: an index outside
    // 0 to n - 1 falls back to the first skin and is not clamped to the nearest one.
    const struct { int asked, shown; } cases[] = {{1, 1}, {n - 1, n - 1}, {n, 0}, {n + 5, 0}, {-1, 0}};
    for (const auto& c : cases) {
      tool->SetSkin(c.asked);
      EXPECT_EQ(tool->SkinIndex, c.shown) << tool->gameObject().name() << " " << c.asked;
      // Exactly one skin object may be on, so the previous skin has to be hidden as the new one
      // appears.
      for (int i = 0; i < n; ++i) EXPECT_EQ(tool->ToolSkins[i]->activeSelf(), i == c.shown);
    }
    tool->SetSkin(n - 1);
    tool->NextSkin();
    EXPECT_EQ(tool->SkinIndex, 0) << tool->gameObject().name();
  }
}

TEST_F(ToolTest, TheLaserSkinChangeLeavesTheBeamOff) {
  auto& laser = Make<Velmora::LaserTherapyTool>("Laser", Velmora::ToolSkins::BuildLaserSkins);
  Ready();
  laser.EnableLaser();
  // The beam is switched by its scale: an x scale of 1 is on, 0 is off.
  EXPECT_EQ(laser._LaserViews[0]->transform().localScale().x, 1.0f);
  laser.NextSkin();
  EXPECT_EQ(laser.SkinIndex, 1);
  EXPECT_EQ(laser._LaserViews[1]->transform().localScale().x, 0.0f);
  // The flag stays set although the new skin's beam has zero scale, so the flag alone does not
  // tell whether a beam can be seen.
  EXPECT_TRUE(laser.EnabledLine);
}

TEST(ToolPositionsTest, RecordsOnceAndAnswersTheCurrentPlaceForObjectsNeverRecorded) {
  // This test uses no fixture, so it brings its own host, which has to exist before the first
  // object is created. Being declared first, it is also destroyed last.
  engine::TestHost host;
  auto& a = engine::GameObject::Create("A");
  a.transform().set_position({1, 2, 3});
  auto& b = engine::GameObject::Create("B");
  b.transform().set_position({4, 5, 6});
  auto positions = Velmora::ToolPositions::Create();
  positions.SetPosition(a);
  // Moving the object after the recording makes the recorded and the current place differ, so the
  // lookup shows which of the two it returns.
  a.transform().set_position({9, 9, 9});
  EXPECT_EQ(positions.GetPosition(a), engine::Vector3(1, 2, 3));
  EXPECT_EQ(positions.GetPosition(b), engine::Vector3(4, 5, 6));
  positions.SetPosition(a);  // records again
  EXPECT_EQ(positions.GetPosition(a), engine::Vector3(9, 9, 9));
  // Asking for B has added no entry, and recording A again has replaced its entry and not added a
  // second one.
  EXPECT_EQ(positions.Positions.size(), 1u);
}

}  // namespace
}  // namespace gametest
