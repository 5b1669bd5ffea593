// Cross-promotion: the promoted apps in turn (never this app itself), the
// tracking parameters of the links, the advertising id asked for until the
// ad manager answers, and the player: impression when the video starts,
// the click link opened on a tap, a warning and a hidden player when there
// is nothing to promote.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/IHttpClient.h"
#include "sdk/platform/ITrackingStatus.h"
#include "sdk/platform/IUrlOpener.h"
#include "sdk/platform/IVideoPlayback.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/CrossPromotionAdManager.h"
#include "sdk/services/CrossPromotionAdPlayer.h"
#include "sdk/services/CrossPromotionVideoPlayer.h"

namespace {

using namespace Tidekit::CrossPromotion;
using Tidekit::Platform::ServiceSlot;

// Answers at once, inside the call, and counts the requests so that a test can tell whether asking
// has stopped.
struct FakeTracking final : Tidekit::Platform::ITrackingStatus {
  std::string GetTrackingAuthorizationStatus() const override { return "Undefined"; }
  void RequestAdvertisingIdentifier(OnAdvertisingId done) override {
    ++requests;
    done("ad-id-42", true, "");
  }
  int requests = 0;
};

// Get runs on the request worker while the test reads the list from its own thread, so both go
// through the mutex.
struct FakeHttp final : Tidekit::Platform::IHttpClient {
  Tidekit::Platform::HttpResponse Get(const std::string& url, double) override {
    std::lock_guard lock(mutex);
    urls.push_back(url);
    Tidekit::Platform::HttpResponse r;
    // Any address containing "down" fails at transport level. Status, body and error are filled in
    // either way, so the code under test has to look at transportOk to tell the two cases apart.
    r.transportOk = url.find("down") == std::string::npos;
    r.status = 200;
    r.body = "ok";
    r.error = "connection refused";
    return r;
  }
  // Returns a copy made under the lock, so the caller can compare it while the worker may still be
  // adding.
  std::vector<std::string> Urls() {
    std::lock_guard lock(mutex);
    return urls;
  }
  std::mutex mutex;
  std::vector<std::string> urls;
};

struct Opener final : Tidekit::Platform::IUrlOpener {
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

/// Two seconds of one colour.
struct FlatVideo final : Tidekit::Platform::IVideoPlayback, Tidekit::Platform::IVideoSource {
  std::shared_ptr<const Tidekit::Platform::IVideoSource> Open(const std::string& clip) override {
    // Recorded before the empty check, so even a request for an empty clip leaves a trace in the
    // list.
    opened.push_back(clip);
    if (clip.empty()) return nullptr;
    // Built from an empty owner, this pointer shares no ownership and never deletes the object.
    // The fixture's own pointer keeps the double alive, so it must outlast every source handed out
    // here.
    return std::shared_ptr<const Tidekit::Platform::IVideoSource>(std::shared_ptr<void>(), this);
  }
  double DurationSeconds() const override { return 2.0; }
  Tidekit::Platform::VideoFrame FrameAt(double t) const override {
    // The last value is the progress through the clip, from 0 to 1: at t = 0.5 it is 0.25. The
    // sprite name is what the player test later looks for on the screen image.
    return {0.1f, 0.6f, 0.9f, 1, "circle", static_cast<float>(t / 2.0)};
  }
  std::vector<std::string> opened;
};

// Three apps, of which the middle one carries this app's own identifier and must be skipped. The
// Adjust impression link points at a "down" host, which FakeHttp fails.
constexpr const char* kApps = R"({"presetCrossPromotionAdSettings": {"settings": [
  {"AppTitleText": "Nail Salon", "AppIdentifier": "com.example.nails", "VideoClip": "nails_loop", "TrackingType": "Tenjin",
   "AndroidClickLink": "https://t.example/click/nails", "AndroidImpressionLink": "https://t.example/imp/nails"},
  {"AppTitleText": "Velmora", "AppIdentifier": "com.velmora.eardoctor", "VideoClip": "self", "TrackingType": "Tenjin"},
  {"AppTitleText": "Tooth Fix", "AppIdentifier": "com.example.teeth", "VideoClip": "teeth_loop", "TrackingType": "Adjust",
   "AdjustClickLink": "https://a.example/click", "AdjustImpressionLink": "https://down.example/imp"}]}})";

class CrossPromotionTest : public ::testing::Test {
 protected:
  CrossPromotionTest() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    // Set before any test creates the manager, which compares the listed apps with this identifier
    // and also puts it in the links.
    sdk->engine().application().identifier = "com.velmora.eardoctor";
    ServiceSlot<Tidekit::Platform::IHttpClient>::Install(http);
    ServiceSlot<Tidekit::Platform::IUrlOpener>::Install(opener);
    ServiceSlot<Tidekit::Platform::IVideoPlayback>::Install(video);
    Tidekit::Platform::AdSdkRegistry::SetTrackingStatus(tracking);
  }
  // This body runs before the members are destroyed, so the doubles are still alive while the
  // worker finishes. Clearing the slots first could leave a running request without its client.
  ~CrossPromotionTest() override {
    Tidekit::ProcessStatics::ResetAll();  // joins the request worker before the doubles go
    ServiceSlot<Tidekit::Platform::IHttpClient>::Clear();
    ServiceSlot<Tidekit::Platform::IUrlOpener>::Clear();
    ServiceSlot<Tidekit::Platform::IVideoPlayback>::Clear();
    Tidekit::Platform::AdSdkRegistry::Clear();
  }
  // Has to come before the manager is first used: the settings are read when the instance is
  // created, so a later change needs ResetInstance to be seen.
  void Settings(const char* json) { sdk->engine().resources().SetOverride("Settings/CrossPromotionAdManager", json); }
  CrossPromotionAdManager& manager() { return CrossPromotionAdManager::Instance(); }
  // The request worker answers in real time, which a loaded machine stretches
  // far beyond a few seconds of simulated frames: wait on the wall clock.
  bool WaitForLog(const std::string& line) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      // Stepping lets the main thread take in what the worker has finished; sleeping alone would
      // never bring the line into the log.
      sdk->Step();
      if (sdk->log().Contains(line)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Gives up after 20 seconds, so a lost answer fails the test instead of hanging it.
    return false;
  }

  // Declared first, so the host is built before the other members and destroyed after them.
  Tidekit::testing::SdkTestHost sdk;
  Tidekit::testing::InstalledFakes fakes;
  std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::shared_ptr<FlatVideo> video = std::make_shared<FlatVideo>();
  std::shared_ptr<FakeTracking> tracking = std::make_shared<FakeTracking>();
};

TEST_F(CrossPromotionTest, AppsComeInTurnWithoutThisOne) {
  Settings(kApps);
  auto& m = manager();
  ASSERT_EQ(m.availableCrossPromotionAdSettings.size(), 2u);
  std::vector<std::string> shown;
  // Four draws from two apps make two full rounds. The checks below ask only for strict
  // alternation and leave open which app comes first.
  for (int i = 0; i < 4; ++i) shown.push_back(m.GetNextAvailableCrossPromotionAdSetting()->AppIdentifier);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_EQ(shown[1], shown[3]);
  EXPECT_EQ(m.PlatformString, "android");

  // With an empty list the manager returns a null setting, which callers must check before using
  // it.
  Settings(R"({"presetCrossPromotionAdSettings": {"settings": []}})");
  CrossPromotionAdManager::ResetInstance();
  EXPECT_EQ(manager().GetNextAvailableCrossPromotionAdSetting(), nullptr);
}

TEST_F(CrossPromotionTest, LinkParametersByTrackingType) {
  Settings(kApps);
  auto& m = manager();
  m.AdvertisingId = "ad-id-42";
  CrossPromotionAdSetting tenjin, adjust, other;
  tenjin.trackingType = TrackingType::Tenjin;
  adjust.trackingType = TrackingType::Adjust;
  // A value that is neither Tenjin nor Adjust: the link must come back untouched, without even a
  // question mark.
  other.trackingType = static_cast<TrackingType>(7);
  EXPECT_EQ(m.AddLinkParameters("https://t.example/c", tenjin),
            "https://t.example/c?advertising_id=ad-id-42&bundle_id=com.velmora.eardoctor&platform=android");
  EXPECT_EQ(m.AddLinkParameters("https://a.example/c", adjust),
            "https://a.example/c?campaign=com.velmora.eardoctor&adgroup=android");
  EXPECT_EQ(m.AddLinkParameters("https://o.example/c", other), "https://o.example/c");
  EXPECT_EQ(other.ClickLink(), "");
}

TEST_F(CrossPromotionTest, AdvertisingIdIsAskedEverySecondUntilTheAdManagerAnswers) {
  Settings(kApps);
  auto& m = manager();
  // Long enough for two of the one-second attempts, yet nothing reaches the tracking double,
  // because the ad manager doesn't exist yet.
  sdk->StepSeconds(2.5);
  EXPECT_TRUE(m.isAskingForAdvertisingId());
  EXPECT_EQ(tracking->requests, 0);  // no ad manager to ask yet
  (void)Tidekit::Ads::AdManager::Instance();
  // Slightly more than one interval, so at least one attempt falls after the ad manager was
  // created.
  sdk->StepSeconds(1.2);
  EXPECT_EQ(m.AdvertisingId, "ad-id-42");
  EXPECT_FALSE(m.isAskingForAdvertisingId());
  // Three more intervals without a second request show that the asking ends once an id has
  // arrived.
  sdk->StepSeconds(3);
  EXPECT_EQ(tracking->requests, 1);
}

TEST_F(CrossPromotionTest, PlayerSendsTheImpressionWhenTheVideoStartsAndOpensTheClickLink) {
  // Here the list is a plain array rather than nested under "settings", and no TrackingType is
  // given. The links still get the Tenjin parameters, so that is the type an entry without one
  // falls back to.
  Settings(R"({"presetCrossPromotionAdSettings": [
    {"AppTitleText": "Nail Salon", "AppIdentifier": "com.example.nails", "VideoClip": "nails_loop",
     "AndroidClickLink": "https://t.example/click/nails", "AndroidImpressionLink": "https://t.example/imp/nails"}]})");
  // Filled in by hand so that the impression link, built when the player starts, already carries
  // the id.
  manager().AdvertisingId = "ad-id-42";
  CrossPromotionAdPlayer& player = CrossPromotionAdPlayer::Build(nullptr);
  sdk->Step();  // Start: Play
  EXPECT_EQ(player.adTitle.get()->text, "Nail Salon");
  EXPECT_EQ(video->opened, (std::vector<std::string>{"nails_loop"}));
  EXPECT_TRUE(sdk->log().Contains("cross-promotion-ad for Nail Salon shown"));
  // The request is answered on the worker, so the list of addresses is compared only after its
  // answer has been logged.
  ASSERT_TRUE(WaitForLog("Received: ok"));
  EXPECT_EQ(http->Urls(), (std::vector<std::string>{"https://t.example/imp/nails?advertising_id=ad-id-42"
                                                    "&bundle_id=com.velmora.eardoctor&platform=android"}));
  EXPECT_EQ(sdk->log().CountContaining("ad_crosspromotion_start"), 1);

  // The video draws into its image, looping.
  auto* screen = player.uiVideoPlayer.get()->targetImage.get();
  EXPECT_EQ(screen->sprite, "circle");
  const double before = player.uiVideoPlayer.get()->time();
  // Longer than the two-second clip, so a player that didn't loop would have stopped by now.
  sdk->StepSeconds(2.5);
  EXPECT_TRUE(player.uiVideoPlayer.get()->isPlaying());
  // Two-second clip: 2.5 s later it has wrapped round to half a second on.
  const double wrapped = std::fmod(before + 2.5, 2.0);
  // Distance is measured around the loop. If one time is 1.99 and the other 0.01, they are 1.98
  // apart directly but only 0.02 across the wrap, and the smaller figure counts.
  const double apart = std::fabs(player.uiVideoPlayer.get()->time() - wrapped);
  EXPECT_LT(std::min(apart, 2.0 - apart), 0.05) << "before " << before;

  // Invoke runs the click handlers directly, so the opened link can be checked without stepping a
  // frame.
  player.crossPromotionAdButton.get()->onClick.Invoke();
  EXPECT_TRUE(sdk->log().Contains("cross-promotion-ad for Nail Salon clicked"));
  EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://t.example/click/nails?advertising_id=ad-id-42"
                                                      "&bundle_id=com.velmora.eardoctor&platform=android"}));
  EXPECT_EQ(sdk->log().CountContaining("ad_crosspromotion_click"), 1);
}

TEST_F(CrossPromotionTest, AFailedImpressionIsOnlyLogged) {
  Settings(R"({"presetCrossPromotionAdSettings": [
    {"AppTitleText": "Tooth Fix", "AppIdentifier": "com.example.teeth", "VideoClip": "teeth_loop", "TrackingType": "Adjust",
     "AdjustImpressionLink": "https://down.example/imp"}]})");
  CrossPromotionAdPlayer& player = CrossPromotionAdPlayer::Build(nullptr);
  sdk->Step();
  // The failure reaches the log as one line with the transport's error text, and the player stays
  // usable for the tap that follows.
  ASSERT_TRUE(WaitForLog("Error While Sending: connection refused"));
  player.crossPromotionAdButton.get()->onClick.Invoke();  // no click link: the tap does nothing
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(CrossPromotionTest, NothingToPromoteHidesThePlayer) {
  // The only entry is this app itself, so after filtering nothing is left, just as with an empty
  // list.
  Settings(R"({"presetCrossPromotionAdSettings": [{"AppIdentifier": "com.velmora.eardoctor"}]})");
  CrossPromotionAdPlayer& player = CrossPromotionAdPlayer::Build(nullptr);
  sdk->Step();
  EXPECT_TRUE(sdk->log().Contains("no cross-promotion-ad available"));
  // Hidden means fully transparent and also not catching taps; with alpha alone, an invisible
  // player would still block whatever lies beneath it.
  EXPECT_EQ(player.canvasGroup.get()->alpha, 0.0f);
  EXPECT_FALSE(player.canvasGroup.get()->blocksRaycasts);
  EXPECT_TRUE(video->opened.empty());
}

}  // namespace
