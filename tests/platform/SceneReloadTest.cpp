// A stage change reloads the shipped game scene. The reload must build no
// procedural mesh again (the shapes come from the run's mesh cache) and
// must let go of everything the old scene held: its objects, and its
// meshes once nothing else holds them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class SceneReloadTest : public gametest::GameSceneFixture {
 protected:
  /// Every mesh drawn or collided with by the scene's objects, held.
  std::vector<engine::MeshPtr> SceneMeshes() {
    std::vector<engine::MeshPtr> meshes;
    for (const auto& go : host.engine().objects()) {
      for (auto* r : go->GetComponents<engine::MeshRenderer>())
        if (r->mesh) meshes.push_back(r->mesh);
      for (auto* c : go->GetComponents<engine::MeshCollider>())
        if (c->sharedMesh) meshes.push_back(c->sharedMesh);
    }
    return meshes;
  }

  void Reload() {
    host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
    host.Step();
  }
};

TEST_F(SceneReloadTest, AReloadBuildsNoMeshAgainAndLetsGoOfTheOldScene) {
  LoadGame();
  const std::vector<engine::MeshPtr> first = SceneMeshes();
  ASSERT_GT(first.size(), 200u) << "the shipped scene is drawn with procedural meshes";
  // Held here, the first load's meshes keep their addresses: a mesh built
  // again cannot come back at the address of one that was freed.
  const std::set<const engine::Mesh*> known = [&] {
    std::set<const engine::Mesh*> s;
    for (const auto& m : first) s.insert(m.get());
    return s;
  }();
  const size_t objects = host.engine().objects().size();
  const size_t cached = engine::MeshCache::Current().size();
  engine::Ref<engine::GameObject> oldRoot(engine::GameObject::Find("StageManager"));
  ASSERT_NE(oldRoot.get(), nullptr);
  std::weak_ptr<const engine::Mesh> oldMesh = first.front();

  for (int load = 2; load <= 3; ++load) {
    Reload();
    ASSERT_EQ(Loads(), load);
    std::vector<std::string> rebuilt;
    for (const auto& m : SceneMeshes())
      if (!known.count(m.get())) rebuilt.push_back(m->name);
    EXPECT_TRUE(rebuilt.empty()) << "load " << load << " built " << rebuilt.size() << " meshes again, the first "
                                 << (rebuilt.empty() ? "" : rebuilt.front());
    EXPECT_EQ(engine::MeshCache::Current().size(), cached) << "load " << load;
    EXPECT_EQ(host.engine().objects().size(), objects) << "load " << load << ": the old scene's objects stay";
  }
  EXPECT_EQ(oldRoot.get(), nullptr) << "an object of the first load outlives it";
  EXPECT_FALSE(oldMesh.expired()) << "held by this test";
}

}  // namespace
