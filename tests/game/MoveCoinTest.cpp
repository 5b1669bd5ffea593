// The flying coins of the clear screen: reward / 10 of them, all launched
// within half a second, each landing on the HUD's coin icon and gone.
#include "engine/resources/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/ClearUI.h"
#include "game/progression/MoveCoin.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

class MoveCoinTest : public ScreensFixture {
 protected:
  int Flying() {
    int n = 0;
    for (const auto& go : host.engine().objects())
      if (go->activeInHierarchy() && !go->isPendingDestroy() && go->GetComponent<Velmora::MoveCoin>()) ++n;
    return n;
  }
};

TEST_F(MoveCoinTest, OneCoinPerTenCoinsOfRewardAllWithinHalfASecond) {
  struct Case {
    int reward;
    int multi;
    int coins;
  };
  const Case cases[] = {{30, 3, 9}, {500, 10, 500}, {9, 1, 0}, {49, 1, 4}};
  Velmora::Stage& stage = UseStage();
  BuildScreens();
  Velmora::ClearUI& clear = *ui->ClearUI();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    stage.StageClearCoin = c.reward;
    stage.SetClearCoinMulti(c.multi);
    EXPECT_EQ(clear.MoveCoinCount(), c.coins);
    clear.MoveCoin();
    host.StepSeconds(0.5);
    EXPECT_EQ(Flying(), c.coins);  // every coin is out, none has landed yet
    host.StepSeconds(0.7);
    EXPECT_EQ(Flying(), 0);
  }
}

TEST_F(MoveCoinTest, ACoinLandsOnTheHudIcon) {
  UseStage();
  BuildScreens();
  auto* icon = context.Find("HudCoinIcon");
  ASSERT_NE(icon, nullptr);
  const engine::Vector2 target = icon->GetComponent<engine::RectTransform>()->screenPosition();
  Velmora::ClearUI& clear = *ui->ClearUI();
  clear.gameObject().SetActive(true);
  engine::GameObject* copy =
      engine::Prefab::Instantiate(Velmora::ClearUI::MoveCoinPrefabName, &context.Get("SafeArea").transform());
  ASSERT_NE(copy, nullptr);
  auto* coin = copy->GetComponent<Velmora::MoveCoin>();
  coin->_MoveEndPositionObject = &icon->transform();
  coin->Move();
  engine::Ref<engine::GameObject> flying(copy);
  engine::Vector2 last{0};
  for (int i = 0; i < 60 && flying && !flying->isPendingDestroy(); ++i) {  // the flight takes 0.625 s
    last = flying->GetComponent<engine::RectTransform>()->screenPosition();
    host.Step();
  }
  EXPECT_FALSE(flying);  // gone once it has landed
  EXPECT_NEAR(last.x, target.x, 2.0f);
  EXPECT_NEAR(last.y, target.y, 2.0f);
}

}  // namespace
}  // namespace gametest
