// The game's ads in a window: a release build's full-screen ads come from
// the local ad network and are drawn by the window's ad screen, which takes
// the window's taps while it is up. The game's ad entry points (the
// interstitial between stages and between steps, the roulette's rewarded ad,
// the skip, a skin's rewarded ad, the room view's upgrade, the VIP customer,
// the clear screen's tripling) are driven through the window's pointer path
// with the network filling, failing to load and failing to play; every time
// the game reaches its next screen, and no request is left waiting.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameMaster.h"
#include "game/core/MyPrefsManager.h"
#include "game/core/Stage.h"
#include "game/progression/ClearUI.h"
#include "game/scene/GameScene.h"
#include "game/ui/UIManager.h"
#include "platform/desktop/ads/LocalAdScreen.h"
#include "platform/desktop/services/AdServices.h"
#include "platform/desktop/services/ConsentServices.h"
#include "platform/desktop/services/DesktopDevice.h"
#include "platform/desktop/window/PointerRouter.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

using engine::Vector2;
using platform::desktop::LocalAdScreen;

enum class Network { Fills, FailsToLoad, FailsToPlay };

const char* NetworkName(Network n) {
  switch (n) {
    case Network::Fills: return "Fills";
    case Network::FailsToLoad: return "FailsToLoad";
    case Network::FailsToPlay: return "FailsToPlay";
  }
  return "?";
}

engine::TestHost::Options ReleaseHost() {
  engine::TestHost::Options o;
  o.seed = 7;
  o.flavour = engine::BuildFlavour::Release;
  return o;
}

// Interstitials from the first clear on (the shipped rule waits a minute after install).
constexpr const char* kInterstitialsAtOnce = R"({"IntervalFromInstallSeconds": 0, "IntervalFromOpenSeconds": 0})";

// The shipped scene on a release-build engine with the desktop's ad,
// consent and device services, the window's ad screen and pointer router,
// and a window the size of the game's screen. The game starts at the saved
// stage number `savedStage`, its master's settings overridden by
// `gameMasterSettings`.
class WindowAdsRun : public ::testing::Test {
 protected:
  WindowAdsRun(Network networkAnswers, int savedStage, const char* gameMasterSettings)
      : network(networkAnswers), host(ReleaseHost()) {
    engine::Engine& e = host.engine();
    device = platform::DesktopDevice::Install(e, {});
    Tidekit::Desktop::LocalAdNetworkSettings ads;  // nobody closes an ad but the player
    if (network == Network::FailsToLoad) ads.fillRate = 0;
    ads_ = Tidekit::Desktop::InstallLocalAdServices(e, ads);
    if (network == Network::FailsToPlay) ads_->network().hooks().failNextPlays = 1000;
    Tidekit::Desktop::UmpLocalSettings ump;
    ump.autoAnswer = "consent";
    consent = Tidekit::Desktop::InstallLocalConsentServices(e, ump);
    e.resources().SetOverride("Settings/GameMaster", gameMasterSettings);
    screen = std::make_unique<LocalAdScreen>(e);
    router = std::make_unique<platform::desktop::PointerRouter>(e.input(), screen.get());
    window.letterbox = platform::desktop::Letterbox::Fit(540, 960, 540, 960);
    window.drawableWidth = 540;
    window.drawableHeight = 960;
    Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
    if (savedStage > 0) Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("StageNum", savedStage);
    Velmora::GameScene::Register(e);
    e.scenes().LoadSceneNow(Velmora::GameScene::SceneName);
    bot = std::make_unique<Velmora::Autoplay::AutoplayBot>(e, Velmora::Autoplay::BotOptions{});
  }
  ~WindowAdsRun() override {
    bot.reset();
    router.reset();
    screen.reset();
    host.engine().Shutdown();
    Tidekit::ProcessStatics::ResetAll();
    consent.reset();
    ads_.reset();
    Tidekit::Platform::AdSdkRegistry::Clear();
  }

  // --- The window ---------------------------------------------------------------

  void Frame() {
    router->BeforeFrame();
    host.Step();
  }
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += host.frameDelta()) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Mouse(Uint32 type, Vector2 game) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(game.x);
      e.motion.y = static_cast<Sint32>(960 - game.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(game.x);
      e.button.y = static_cast<Sint32>(960 - game.y);
    }
    router->Handle(e, window);
  }
  /// A click in the window at a game point: press, a frame, release, a frame.
  void Click(Vector2 game) {
    Mouse(SDL_MOUSEBUTTONDOWN, game);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, game);
    Frame();
  }

  // --- The game's screens ---------------------------------------------------------

  /// The centre of the tappable button called `name`, if one is up.
  std::optional<Vector2> ButtonAt(const std::string& name) {
    for (const auto& go : host.engine().objects()) {
      if (go->isPendingDestroy() || !go->activeInHierarchy() || go->name() != name) continue;
      auto* button = go->GetComponent<engine::Button>();
      auto* rect = go->GetComponent<engine::RectTransform>();
      const engine::GroupState group = engine::EffectiveGroupState(*go);
      if (!button || !rect || !button->IsInteractable() || group.alpha < 0.9f || !group.blocksRaycasts) continue;
      const auto r = rect->screenRect();
      const Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      if (c.x < 0 || c.y < 0 || c.x > 540 || c.y > 960) continue;  // off screen, sliding in
      return c;
    }
    return std::nullopt;
  }
  bool ClickButton(const std::string& name) {
    auto at = ButtonAt(name);
    if (at) Click(*at);
    return at.has_value();
  }
  static bool ClearShown() {
    auto* ui = Velmora::UIManager::IsInstantiated() ? Velmora::UIManager::Instance() : nullptr;
    auto* clear = ui ? ui->ClearUI() : nullptr;
    return clear && clear->gameObject().activeInHierarchy();
  }
  static int SavedStage() { return Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt("StageNum", 0); }
  static Tidekit::Ads::AdManager& Ads() { return Tidekit::Ads::AdManager::Instance(); }

  /// The bot plays until `until` holds; it stops for any ad that comes up,
  /// which the test closes through the window.
  bool PlayUntil(const std::function<bool()>& until, double seconds) {
    return FramesUntil(
        [&] {
          if (until()) return true;
          if (screen->Covering()) WatchAndClose("");
          bot->BeforeFrame();
          return false;
        },
        seconds);
  }

  /// The full-screen ad up now is watched to its close button and closed
  /// with a click; taps and drags on it before then reach neither the ad
  /// nor the game.
  void WatchAndClose(const std::string& format) {
    ASSERT_TRUE(screen->Covering());
    screen->Refresh();
    const LocalAdScreen::View v = screen->view();
    ASSERT_TRUE(v.fullScreen);
    if (!format.empty()) {
      EXPECT_EQ(v.format, format);
    }
    EXPECT_EQ(v.network, "LocalAdNetwork");
    EXPECT_FALSE(v.closable);
    EXPECT_EQ(v.countdown, v.format == "Rewarded" ? "Reward in 5" : "Close in 3");
    // A drag across the ad: the game's pointer stays up.
    Mouse(SDL_MOUSEBUTTONDOWN, {270, 480});
    Frame();
    Mouse(SDL_MOUSEMOTION, {300, 400});
    Frame();
    EXPECT_FALSE(host.engine().input().held());
    Mouse(SDL_MOUSEBUTTONUP, {300, 400});
    Frame();
    // The close button's corner before it is up closes nothing.
    Click({540 - 68, 960 - 68});
    EXPECT_TRUE(screen->Covering());
    ASSERT_TRUE(FramesUntil([&] { return screen->view().closable; }, 10));
    if (v.format == "Rewarded") {
      EXPECT_EQ(screen->view().reward, "Reward earned!");
    }
    Click(screen->view().closeCentre);
    EXPECT_FALSE(screen->Covering());
  }

  /// Clicks the rewarded button `name` and, when the ad comes up, watches
  /// it and closes it; returns whether an ad came up.
  bool RewardedThroughWindow(const std::string& name) {
    EXPECT_TRUE(FramesUntil([&] { return ButtonAt(name).has_value(); }, 10)) << name;
    if (network == Network::Fills) {
      EXPECT_TRUE(FramesUntil([] { return Ads().IsRewardBasedVideoLoaded(); }, 20));
    }
    EXPECT_TRUE(ClickButton(name)) << name;
    const bool shown = FramesUntil([&] { return screen->Covering(); }, 0.5);
    if (shown) WatchAndClose("Rewarded");
    return shown;
  }

  const Network network;
  engine::TestHost host;
  std::shared_ptr<platform::DesktopDevice> device;
  std::unique_ptr<Tidekit::Desktop::LocalAdServices> ads_;
  std::unique_ptr<Tidekit::Desktop::LocalConsentServices> consent;
  std::unique_ptr<LocalAdScreen> screen;
  std::unique_ptr<platform::desktop::PointerRouter> router;
  platform::desktop::WindowGeometry window;
  std::unique_ptr<Velmora::Autoplay::AutoplayBot> bot;
};

class WindowAds : public WindowAdsRun, public ::testing::WithParamInterface<Network> {
 protected:
  WindowAds() : WindowAdsRun(GetParam(), 0, kInterstitialsAtOnce) {}
};

TEST_P(WindowAds, EveryAdEntryPointLeadsToTheNextScreen) {
  const bool fills = GetParam() == Network::Fills;
  // The ads load while the patient walks in.
  host.StepSeconds(15);
  ASSERT_EQ(Ads().IsInterstitialLoaded(), GetParam() != Network::FailsToLoad);

  // Stage 1: the interstitial between the clear and the clear screen.
  bool interstitial = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        if (screen->Covering()) {
          WatchAndClose("Interstitial");
          interstitial = true;
        }
        if (ClearShown()) return true;
        bot->BeforeFrame();
        return false;
      },
      60));
  EXPECT_EQ(interstitial, fills);
  EXPECT_EQ(host.log().CountContaining("ad_interstitial_start, ad_key=GameOver") > 0,
            GetParam() != Network::FailsToLoad);

  // The roulette's rewarded ad: it spins and pays, or the plain way on is there.
  EXPECT_EQ(RewardedThroughWindow("ButtonStop"), fills);
  if (!fills) {
    ASSERT_TRUE(FramesUntil([&] { return ClickButton("ButtonContinue") || ClickButton("ButtonGetCoin"); }, 10));
  }
  ASSERT_TRUE(FramesUntil([] { return SavedStage() == 1; }, 15)) << "stage 1 not left";

  // Stage 2: the skip during play (the player waits for it with the tool in
  // the ear), then the clear.
  ASSERT_TRUE(PlayUntil([] { return Velmora::GameMaster::Instance()->StartFlag; }, 30));
  EXPECT_EQ(RewardedThroughWindow("ButtonSkip"), fills);
  ASSERT_TRUE(PlayUntil(ClearShown, 60)) << "stage 2 not cleared";
  ASSERT_TRUE(PlayUntil([] { return SavedStage() == 2; }, 30)) << "stage 2 not left";

  // Stage 3: the new skin's rewarded "get it", or the lose-it.
  ASSERT_TRUE(PlayUntil([&] { return ButtonAt("ButtonGetIt").has_value(); }, 90)) << "no skin offered";
  EXPECT_EQ(RewardedThroughWindow("ButtonGetIt"), fills);
  if (!fills) {
    ASSERT_TRUE(FramesUntil([&] { return ClickButton("ButtonLoseIt"); }, 10));
  }
  ASSERT_TRUE(PlayUntil([] { return SavedStage() == 3; }, 30)) << "stage 3 not left";

  // Every accepted request was answered; none waits.
  EXPECT_FALSE(screen->Covering());
  EXPECT_EQ(host.log().CountContaining("ANOTHER_AD_SHOWING"), 0);
}

INSTANTIATE_TEST_SUITE_P(Network, WindowAds,
                         ::testing::Values(Network::Fills, Network::FailsToLoad, Network::FailsToPlay),
                         [](const auto& test) { return std::string(NetworkName(test.param)); });

// The entry points a player meets further into the game, each from the
// saved stage where it first comes up.
enum class EntryPoint { RoomUpgrade, VipCustomer, Tripling, InterstitialBetweenSteps };

struct EntryCase {
  EntryPoint entry;
  const char* name;
  int savedStage;
  const char* gameMasterSettings;
};

const EntryCase kEntryCases[] = {
    // Every stage after the first opens on the room view; with no coins its
    // upgrades are paid with an ad.
    {EntryPoint::RoomUpgrade, "RoomUpgrade", 1, kInterstitialsAtOnce},
    // Level 7's stage offers the run's first VIP customer.
    {EntryPoint::VipCustomer, "VipCustomer", 6, kInterstitialsAtOnce},
    // Without the roulette the clear screen offers to triple the coins.
    {EntryPoint::Tripling, "Tripling", 0,
     R"({"IntervalFromInstallSeconds": 0, "IntervalFromOpenSeconds": 0, "UseRewardRoulette": false})"},
    // Stage 5: the cutter, then the swab, an interstitial between them.
    {EntryPoint::InterstitialBetweenSteps, "InterstitialBetweenSteps", 4, kInterstitialsAtOnce},
};

class WindowAdEntryPoints : public WindowAdsRun, public ::testing::WithParamInterface<std::tuple<EntryCase, Network>> {
 protected:
  WindowAdEntryPoints()
      : WindowAdsRun(std::get<1>(GetParam()), std::get<0>(GetParam()).savedStage,
                     std::get<0>(GetParam()).gameMasterSettings) {}

  static Velmora::GameMaster& Master() { return *Velmora::GameMaster::Instance(); }
  static int StationLevel() {
    return Velmora::MyPrefsManager::Instance()->GetClinicRoomSkinLevel(Velmora::ClinicRoomSkinType::Station);
  }
  static int Coins() { return Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt("CoinNum", 0); }
  static int Vip(int level) {
    return Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt("VIPKeyPrefix_" + std::to_string(level), 0);
  }
  static bool Playing() { return Velmora::GameMaster::IsInstantiated() && Master().StartFlag; }
  bool RoomViewUp() { return ButtonAt("ButtonBack").has_value(); }

  void RoomUpgrade(bool fills) {
    ASSERT_TRUE(FramesUntil([&] { return RoomViewUp(); }, 15)) << "the stage does not open on the room view";
    const int before = StationLevel();
    EXPECT_EQ(RewardedThroughWindow("ButtonUpgradeStation"), fills);
    // The upgrade is paid and shown, or the offer stays: the room view is back either way.
    ASSERT_TRUE(FramesUntil([&] { return RoomViewUp(); }, 15)) << "the room view did not come back";
    EXPECT_EQ(StationLevel(), before + (fills ? 1 : 0));
    EXPECT_TRUE(ClickButton("ButtonBack"));
    ASSERT_TRUE(FramesUntil([&] { return ButtonAt("ButtonOpen").has_value(); }, 10)) << "no start screen";
  }

  void VipCustomer(bool fills) {
    constexpr int kLevel = 7;
    EXPECT_EQ(RewardedThroughWindow("ButonRewordVipCustomer"), fills);
    if (fills) {
      // The VIP's stage starts at once.
      ASSERT_TRUE(FramesUntil(Playing, 15)) << "the VIP stage did not start";
      EXPECT_TRUE(Master().Stage()->IsVIP);
      EXPECT_EQ(Vip(kLevel), 1);
      return;
    }
    // The offer stays with both buttons; skipped, the level starts over with its ordinary patient.
    ASSERT_TRUE(FramesUntil([&] { return ClickButton("ButtonSkipVipCustomer"); }, 10)) << "no way past the offer";
    EXPECT_EQ(Vip(kLevel), 2);
    ASSERT_TRUE(FramesUntil([&] { return RoomViewUp(); }, 15)) << "the ordinary stage did not come";
    EXPECT_FALSE(Master().Stage()->IsVIP);
  }

  void Tripling(bool fills) {
    ASSERT_TRUE(PlayUntil(ClearShown, 60)) << "stage 1 not cleared";
    ASSERT_TRUE(FramesUntil([&] { return ButtonAt("ButtonGetRewordCoin").has_value(); }, 10)) << "no tripling offer";
    const int reward = Master().Stage()->StageClearCoin;
    const int before = Coins();
    EXPECT_EQ(RewardedThroughWindow("ButtonGetRewordCoin"), fills);
    if (!fills) {
      ASSERT_TRUE(FramesUntil([&] { return ClickButton("ButtonContinue"); }, 10));
    }
    ASSERT_TRUE(PlayUntil([] { return SavedStage() == 1; }, 30)) << "stage 1 not left";
    EXPECT_EQ(Coins() - before, reward * (fills ? 3 : 1));
  }

  void InterstitialBetweenSteps(bool fills) {
    bool interstitial = false;
    int stepAtAd = -1;
    auto secondStepInPlay = [] { return Playing() && Master().Stage()->StageTypeIndex == 1; };
    ASSERT_TRUE(FramesUntil(
        [&] {
          if (screen->Covering()) {
            stepAtAd = Master().Stage()->StageTypeIndex;
            WatchAndClose("Interstitial");
            interstitial = true;
          }
          if (secondStepInPlay()) return true;
          bot->BeforeFrame();
          return false;
        },
        90))
        << "the second step never came into play";
    EXPECT_EQ(interstitial, fills);
    if (fills) {
      EXPECT_EQ(stepAtAd, 1) << "the interstitial came, but not between the steps";
    }
  }
};

TEST_P(WindowAdEntryPoints, LeadsToTheNextScreen) {
  const EntryCase& c = std::get<0>(GetParam());
  const bool fills = network == Network::Fills;
  // The ads load while the patient walks in.
  host.StepSeconds(15);
  switch (c.entry) {
    case EntryPoint::RoomUpgrade: RoomUpgrade(fills); break;
    case EntryPoint::VipCustomer: VipCustomer(fills); break;
    case EntryPoint::Tripling: Tripling(fills); break;
    case EntryPoint::InterstitialBetweenSteps: InterstitialBetweenSteps(fills); break;
  }
  // Every accepted request was answered; none waits.
  EXPECT_FALSE(screen->Covering());
  EXPECT_EQ(host.log().CountContaining("ANOTHER_AD_SHOWING"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowAdEntryPoints,
                         ::testing::Combine(::testing::ValuesIn(kEntryCases),
                                            ::testing::Values(Network::Fills, Network::FailsToLoad,
                                                              Network::FailsToPlay)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  NetworkName(std::get<1>(test.param));
                         });

}  // namespace
