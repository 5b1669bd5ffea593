// The game scene as a whole: it builds, starts a stage and plays the flow's
// phases through the real scene.
#include "tests/game/GameSceneFixture.h"

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "game/core/Ear.h"
#include "game/core/Human.h"
#include "game/core/MyCamera.h"
#include "game/scene/SceneContext.h"

namespace gametest {
namespace {

using Velmora::GameMaster;

class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, FirstStageWalksInAndStartsWithTheSwab) {
  LoadGame();
  ASSERT_EQ(host.log().CountContaining("GameMaster Start!"), 1);
  EXPECT_TRUE(gm().LoadError().empty()) << gm().LoadError();
  ASSERT_NE(gm().Stage(), nullptr);
  EXPECT_EQ(gm().Stage()->gameObject().name(), "Stage01");
  EXPECT_TRUE(gm().Stage()->UseTutorial);
  ASSERT_TRUE(StepToStartButton());
  EXPECT_FALSE(gm().Stage()->Ear()->gameObject().activeSelf());

  ASSERT_TRUE(StartStage());
  Velmora::Stage& s = stage();
  EXPECT_TRUE(s.Ear()->gameObject().activeInHierarchy());
  EXPECT_FALSE(gm().Human()->gameObject().activeSelf());
  EXPECT_FALSE(gm().Room()->activeSelf());
  EXPECT_GT(s.CountPorokuso(), 0);
  // The camera has flown into the ear and the lobe is out of the way.
  auto* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_LT(glm::distance(camera->transform().position(), Velmora::EarLayout::CameraPosition), 1e-3f)
      << camera->transform().position().x << "," << camera->transform().position().y << ","
      << camera->transform().position().z << " " << camera->gameObject().name();
  EXPECT_FALSE(s.Ear()->Earlobe->activeSelf());
}

TEST_F(GameSceneTest, TargetsShowInsideTheDragRectangleOfTheirTool) {
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  ASSERT_TRUE(StartStage());
  auto* camera = engine::Camera::main();
  int seen = 0;
  stage().gameObject().VisitTree(false, [&](const engine::GameObject& go) {
    if (!go.CompareTag("prokuso")) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(go.transform().position());
    EXPECT_GT(p.x, 0.25f * 540);
    EXPECT_LT(p.x, 0.8f * 540);
    EXPECT_GT(p.y, 0.25f * 960);
    EXPECT_LT(p.y, 0.7f * 960);
    ++seen;
  });
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// Loading the scene again (every stage does) builds no target mesh twice
// and leaves nothing of the scene before it: the mesh cache, the live
// objects and the behaviours come back to the same counts.
TEST_F(GameSceneTest, AReloadSharesTheTargetMeshesAndFreesTheOldScene) {
  SetStageNum(4);  // Stage05 is in play: a load builds the stages it can meet
  LoadGame();
  auto& engine = host.engine();
  auto renderersOf = [&](const std::string& stageName) {
    std::vector<const engine::Mesh*> meshes;
    for (const auto& go : engine.objects())
      if (go->name() == stageName)
        for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) meshes.push_back(r->mesh.get());
    return meshes;
  };
  const auto firstMeshes = renderersOf("Stage05");
  ASSERT_FALSE(firstMeshes.empty());
  const size_t cached = engine::MeshCache::Current().size();
  ASSERT_GT(cached, 0u);

  engine.scenes().LoadSceneNow(Velmora::GameScene::SceneName);
  host.Step();
  const size_t live = engine::ObjectRegistry::LiveCount();
  const size_t objects = engine.objects().size();
  EXPECT_EQ(engine::MeshCache::Current().size(), cached) << "a reload builds no new target mesh";
  std::set<const engine::Mesh*> before(firstMeshes.begin(), firstMeshes.end());
  size_t shared = 0;
  for (const engine::Mesh* m : renderersOf("Stage05")) shared += before.count(m);
  EXPECT_GT(shared, 0u) << "the targets of the reloaded stage use the meshes of the first load";

  engine.scenes().LoadSceneNow(Velmora::GameScene::SceneName);
  host.Step();
  EXPECT_EQ(engine::MeshCache::Current().size(), cached);
  EXPECT_EQ(engine.objects().size(), objects) << "the old scene's objects are gone";
  EXPECT_EQ(engine::ObjectRegistry::LiveCount(), live) << "and so are their components";
}

}  // namespace
}  // namespace gametest
