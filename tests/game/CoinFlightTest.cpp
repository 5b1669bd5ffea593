// The payment of a cleared stage in the whole game scene: the take-coins
// button of the roulette panel sends one coin per ten of the reward from the
// result board to the HUD counter's icon, and the counter counts up to the
// new balance while they land.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ClearUI.h"
#include "game/progression/CoinUI.h"
#include "game/progression/MoveCoin.h"
#include "game/progression/RouletPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

class CoinFlightTest : public GameSceneFixture {
 protected:
  Velmora::UIManager& Ui() { return *Velmora::UIManager::Instance(); }

  struct Coin {
    engine::Ref<engine::GameObject> go;
    engine::Vector2 last{0};
    double landedAt = -1;  // seconds after the tap
  };

  // Adds the coins that took off this frame and notes where every coin is.
  void Track(std::vector<Coin>& coins, double now) {
    for (const auto& go : host.engine().objects()) {
      if (!go->activeInHierarchy() || go->isPendingDestroy() || !go->GetComponent<Velmora::MoveCoin>()) continue;
      const bool known = std::any_of(coins.begin(), coins.end(), [&](const Coin& c) { return c.go.get() == go.get(); });
      if (!known) coins.push_back({go.get()});
    }
    for (Coin& c : coins) {
      if (c.landedAt >= 0) continue;
      engine::GameObject* go = c.go.get();
      if (!go || go->isPendingDestroy()) {
        c.landedAt = now;
        continue;
      }
      c.last = go->GetComponent<engine::RectTransform>()->screenPosition();
    }
  }

  int Label() { return std::stoi(Ui().CoinUI()->_Text->text); }
};

TEST_F(CoinFlightTest, TheCoinsFlyFromTheRewardToTheCounterWhichCountsUpAsTheyLand) {
  LoadGame();
  ASSERT_TRUE(StepToStartButton());
  ASSERT_TRUE(StartStage());
  gm().StageSkip();
  Velmora::ClearUI& clear = *Ui().ClearUI();
  ASSERT_TRUE(host.StepUntil([&] { return clear.TappableGetCoin; }, 10));
  stage().StageClearCoin = 120;
  const int before = gm().Coin();
  ASSERT_EQ(Label(), before);
  const engine::Vector2 reward = clear._CoinText->GetComponent<engine::RectTransform>()->screenPosition();
  const engine::Vector2 counter = Ui().CoinUI()
                                      ->gameObject()
                                      .transform()
                                      .Find("CoinIcon")
                                      ->gameObject()
                                      .GetComponent<engine::RectTransform>()
                                      ->screenPosition();

  engine::GameObject& take = Ui().RouletPanel()->_ButtonGetCoin->gameObject();
  host.Tap(take.GetComponent<engine::RectTransform>()->screenRect().center());

  std::vector<Coin> coins;
  std::vector<int> shown;
  const double dt = 1.0 / 60.0;
  for (double t = 0; t < 2.0; t += dt) {
    host.Step();
    Track(coins, t);
    shown.push_back(Label());
  }

  EXPECT_EQ(gm().Coin(), before + 120);
  ASSERT_EQ(coins.size(), 12u);
  double firstLanding = 10, lastLanding = 0;
  for (const Coin& c : coins) {
    ASSERT_GE(c.landedAt, 0) << "a coin is still flying";
    EXPECT_NEAR(c.last.x, counter.x, 3.0f);
    EXPECT_NEAR(c.last.y, counter.y, 3.0f);
    firstLanding = std::min(firstLanding, c.landedAt);
    lastLanding = std::max(lastLanding, c.landedAt);
  }
  EXPECT_GT(counter.y - reward.y, 200.0f);  // the flight crosses the screen
  // The label climbs step by step, never past the balance, and is there
  // once the last coin is in.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(shown.front(), before);
  const int atFirstLanding = shown[static_cast<size_t>(firstLanding / dt)];
  EXPECT_GT(atFirstLanding, before);
  EXPECT_LT(atFirstLanding, before + 120);
  EXPECT_EQ(shown[static_cast<size_t>(lastLanding / dt)], before + 120);
  EXPECT_EQ(shown.back(), before + 120);
}

}  // namespace
}  // namespace gametest
