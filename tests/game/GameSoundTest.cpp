// The game's moments in the whole game scene, heard through the audio
// backend: the music from the start, a tap for every button, the clear's
// fanfare and confetti, the coins counting and landing, the roulette ticking
// as it slows and ringing when it stops.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MySoundManager.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/ClearUI.h"
#include "game/progression/RouletPanel.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/UIManager.h"
#include "platform/headless/NullAudioBackend.h"
#include "sdk/ads/DummyAds.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

class GameSoundTest : public GameSceneFixture {
 protected:
  // The ads are a development build's dummy ads, closed by the test.
  GameSoundTest() {
    host.engine().application().buildFlavour = engine::BuildFlavour::Development;
    host.engine().SetAudioBackend(&audio);
  }
  ~GameSoundTest() override { host.engine().SetAudioBackend(nullptr); }

  Velmora::UIManager& Ui() { return *Velmora::UIManager::Instance(); }
  void TapOn(engine::GameObject& go) { host.Tap(go.GetComponent<engine::RectTransform>()->screenRect().center()); }
  void CloseAd() {
    for (const auto& go : host.engine().objects())
      if (auto* dummy = go->GetComponent<Tidekit::Ads::DummyAds>(); dummy && dummy->IsShown()) dummy->OnClickClose();
    host.StepSeconds(0.2);
  }
  /// How often `clip` was started since the `from`-th voice.
  int Played(const std::string& clip, size_t from = 0) const {
    const auto& played = audio.played();
    return static_cast<int>(
        std::count(played.begin() + static_cast<long>(std::min(from, played.size())), played.end(), clip));
  }
  /// Starts the stage with a tap on START, then skips it with a tap on the
  /// skip button and its rewarded ad.
  void StartAndSkip() {
    StartAds();
    LoadGame();
    ASSERT_TRUE(host.StepUntil([&] { return Tidekit::Ads::AdManager::Instance().IsRewardBasedVideoLoaded(); }, 30));
    ASSERT_TRUE(StepToStartButton());
    const size_t before = audio.played().size();
    TapOn(Ui().StartButton()->gameObject());
    EXPECT_EQ(Played("Tap", before), 1) << "START";
    ASSERT_TRUE(host.StepUntil([&] { return gm().StartFlag; }, 5));
    host.StepSeconds(4.2);  // the skip button slides in 3 s after the tool is ready
    engine::Button* skip = Ui().SkipUI()->Button.get();
    ASSERT_TRUE(skip && skip->gameObject().activeInHierarchy());
    const size_t beforeSkip = audio.played().size();
    TapOn(skip->gameObject());
    EXPECT_EQ(Played("Tap", beforeSkip), 1) << "Skip";
    CloseAd();
  }

  engine::NullAudioBackend audio;
};

TEST_F(GameSoundTest, TheMusicLoopsFromTheStartAndTheClearPaysWithFanfareConfettiAndCoins) {
  StartAndSkip();
  ASSERT_FALSE(HasFatalFailure());
  // The music started once with the game and is still going, looping.
  EXPECT_EQ(Played("Music"), 1);
  EXPECT_EQ(audio.CountPlaying("Music"), 1);
  for (const auto& [id, voice] : audio.voices())
    if (voice.start.clip == "Music") {
      EXPECT_TRUE(voice.start.loop);
      EXPECT_GT(voice.volume, 0.0f);
    }
  // The clear: one fanfare, one confetti burst.
  ASSERT_TRUE(host.StepUntil([&] { return Played("Fanfare") > 0; }, 3));
  EXPECT_EQ(Played("Fanfare"), 1);
  EXPECT_EQ(Played("Confetti"), 1);
  // Collecting: the counter runs up once, every flying coin lands with a
  // tink of its own.
  Velmora::ClearUI& clear = *Ui().ClearUI();
  const int coins = clear.MoveCoinCount();
  ASSERT_GT(coins, 0);
  ASSERT_TRUE(host.StepUntil([&] { return clear.TappableGetCoin; }, 10));
  const size_t beforeTake = audio.played().size();
  TapOn(Ui().RouletPanel()->_ButtonGetCoin->gameObject());
  EXPECT_EQ(Played("Tap", beforeTake), 1) << "Collect";
  ASSERT_TRUE(host.StepUntil([&] { return Played("CoinLand") >= coins; }, 5));
  host.StepSeconds(1);
  EXPECT_EQ(Played("CoinCount"), 1);
  EXPECT_EQ(Played("CoinLand"), coins);
  EXPECT_EQ(Played("Fanfare"), 1) << "one clear, one fanfare";
  EXPECT_EQ(Played("Music"), 1) << "the music goes on across the next stage's scene load";
}

TEST_F(GameSoundTest, TheRouletteTicksSlowerAsItSlowsDownAndRingsOnceWhenItStops) {
  StartAndSkip();
  ASSERT_FALSE(HasFatalFailure());
  Velmora::RouletPanel& roulette = *Ui().RouletPanel();
  ASSERT_TRUE(host.StepUntil([&] { return roulette._ButtonStop->gameObject().activeInHierarchy(); }, 10));
  host.StepSeconds(1);
  EXPECT_EQ(Played("RouletteTick"), 0) << "the idle wheel turns silently";
  TapOn(roulette._ButtonStop->gameObject());
  CloseAd();
  // The stopping spin: count the ticks second by second.
  std::vector<int> perSecond;
  for (int s = 0; s < 6; ++s) {
    const int before = Played("RouletteTick");
    host.StepSeconds(1);
    perSecond.push_back(Played("RouletteTick") - before);
  }
  const std::string ticks = ::testing::PrintToString(perSecond);
  EXPECT_GE(perSecond.front(), 10) << "fast at first: " << ticks;
  EXPECT_LE(perSecond.front(), 21) << "but no faster than one tick in 50 ms";
  EXPECT_LT(perSecond[4], perSecond.front()) << ticks;
  EXPECT_EQ(perSecond[5], 0) << "at rest: " << ticks;
  EXPECT_EQ(Played("RouletteStop"), 1);
}

}  // namespace
}  // namespace gametest
