// The ears of a group in the whole game scene: each next ear comes into the
// camera's view with its canal open, and every ear played before it has left
// the view, so no two ears of a group ever share a place on the screen.
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/core/Ear.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/ui/UIManager.h"
#include "game/scene/SceneContext.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

using Velmora::EarLayout;

class EarGroupTest : public GameSceneFixture {
 protected:
  /// Plays nothing: loads the group that starts at stage number `stageNum`
  /// (its VIP offer already decided) and flies the camera into its first ear.
  void StartGroup(int stageNum) {
    SetStageNum(stageNum);
    Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("VIPKeyPrefix_" + std::to_string(stageNum + 1), 2);
    if (Loads() == 0) {
      LoadGame();
    } else {
      host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
      host.Step();
    }
    ASSERT_TRUE(StepToStartButton());
    // Past the first stage the clinic's floor view opens first; back from it
    // to the start button, as a player does.
    if (auto* floor = Velmora::UIManager::Instance()->ClinicRoomSkinFloorUI()) floor->ButtonBackTrriger();
    host.StepSeconds(0.5);
    ASSERT_TRUE(StartStage());
  }

  /// Whether any part of the ear's canal, mouth to far end, is in the picture.
  static bool InView(const Velmora::Ear& ear) {
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Vector3 along = ear.transform().rotation() * engine::Vector3(0, 0, 1);
    const float length = EarLayout::DeepDistance - EarLayout::MouthDistance;
    for (float f = 0; f <= 1.0f; f += 0.125f) {
      const engine::Vector3 p = camera.WorldToScreenPoint(ear.transform().position() + along * (f * length));
      if (p.z > 0.05f && p.x > 0 && p.x < EarLayout::ScreenWidth && p.y > 0 && p.y < EarLayout::ScreenHeight)
        return true;
    }
    return false;
  }
};

TEST_F(EarGroupTest, EachEarOfAGroupHasItsOwnPlace) {
  struct Group {
    int stageNum;  // the group's first row is stageNum + 1
    int ears;
  };
  // Rows 38-40, 13-14 and 43-45 of the multi-stage table.
  const Group groups[] = {{37, 3}, {12, 2}, {42, 3}};
  for (const Group& g : groups) {
    SCOPED_TRACE("group at stage number " + std::to_string(g.stageNum));
    StartGroup(g.stageNum);
    std::vector<Velmora::Ear*> ears{stage().Ear()};
    for (int k = 1; k < g.ears; ++k) {
      SCOPED_TRACE("ear " + std::to_string(k + 1));
      ASSERT_TRUE(gm().MoveNextEar());
      Velmora::Ear& ear = *stage().Ear();
      ears.push_back(&ear);
      host.StepSeconds(0.5);  // half way: the leaving ears and the coming one apart
      for (size_t i = 0; i + 1 < ears.size(); ++i)
        EXPECT_GT(glm::distance(ears[i]->transform().position(), ear.transform().position()), 5.0f);
      host.StepSeconds(0.6);
      // The new ear lies where the camera looks, its canal open to it.
      EXPECT_LT(glm::distance(ear.transform().position(), EarLayout::CanalOrigin()), 1e-3f);
      EXPECT_TRUE(InView(ear));
      EXPECT_FALSE(ear.Earlobe->activeInHierarchy());
      EXPECT_TRUE(ear.EarInsideMulti->activeInHierarchy());
      EXPECT_FALSE(ear.EarInsideSingle->activeInHierarchy());
      for (size_t i = 0; i + 1 < ears.size(); ++i) {
        EXPECT_FALSE(InView(*ears[i])) << "ear " << i + 1 << " is still in the picture";
        for (size_t j = i + 1; j < ears.size(); ++j)
          EXPECT_GT(glm::distance(ears[i]->transform().position(), ears[j]->transform().position()), 5.0f);
      }
    }
    EXPECT_FALSE(gm().MoveNextEar());  // the group is over
  }
}

}  // namespace
}  // namespace gametest
