#pragma once
// Rewarded ads for the screens' tests through the game's real ad path: the
// game master asks the ad manager, which shows through the MAX adapter,
// whose SDK is this scripted one. The test says whether an ad is loaded and
// how the next one shown ends; the SDK reports the show a frame later, as a
// real one reports from its own thread.
//
//   ScriptedRewardedAds ads(host);
//   ads.Start();                      // consent given, mediation and units up
//   ads.ends = ScriptedRewardedAds::Ends::Failure;
//   button->OnTrigger();
//   ads.Answer();                     // the ad closes; the screen has heard
//   EXPECT_EQ(ads.Keys(), std::vector<std::string>{"RoomItemUpgrade"});
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/NullMaxSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/TestHost.h"
#include "engine/resources/Resources.h"
#include "sdk/ads/AdManager.h"
#include "sdk/platform/AdSdkRegistry.h"

namespace gametest {

class ScriptedRewardedAds {
 public:
  enum class Ends { Success, Failure };
  static constexpr const char* kRewardedUnit = "R";

  /// Lays ad settings over the shipped ones that use the MAX adapter in
  /// every build; do it before anything reads the ad manager's settings.
  explicit ScriptedRewardedAds(engine::TestHost& host) : host_(host), max_(std::make_shared<Max>()) {
    host_.engine().resources().SetOverride("Settings/AdManager", R"({
        "modeInDevelopmentBuild": "SameAsRelease", "showsBannerOnOpen": false, "setsDefaultConditions": false,
        "maxAdIdsForAndroid": {"BannerId": "B", "InterstitialId": "I", "RewardedVideoId": "R"}})");
    max_->ends = &ends;
    Tidekit::Platform::AdSdkRegistry::SetMaxSdk(max_);
    hook_ = host_.engine().AddFrameHook(engine::FramePhase::AfterUpdate, [max = max_.get()] { max->Report(); });
  }
  ~ScriptedRewardedAds() {
    host_.engine().RemoveFrameHook(hook_);
    Tidekit::Ads::AdManager::SetConsentQuery({});
    Tidekit::Platform::AdSdkRegistry::Clear();
  }
  ScriptedRewardedAds(const ScriptedRewardedAds&) = delete;
  ScriptedRewardedAds& operator=(const ScriptedRewardedAds&) = delete;

  /// Consent given, the mediation started and the ad units loading, as the
  /// start-up does; a rewarded ad is loaded.
  void Start() {
    Tidekit::Ads::AdManager::SetConsentQuery([] { return true; });
    auto& ads = Tidekit::Ads::AdManager::Instance();
    bool done = false;
    ads.InitAdMediation([&](bool) { done = true; });
    ASSERT_TRUE(host_.StepUntil([&] { return done; }, 5));
    ads.InitAdUnits();
    host_.Step();
    ASSERT_TRUE(ads.IsRewardBasedVideoLoaded());
  }
  /// Whether the network has a rewarded ad ready.
  void SetLoaded(bool loaded) { max_->loaded = loaded; }
  /// Runs the frames in which a shown ad is reported and its answer reaches
  /// the screen that asked.
  void Answer() { host_.Step(6); }
  /// The placement keys the game asked ads for, in order.
  [[nodiscard]] std::vector<std::string> Keys() const {
    static const std::string prefix = "ShowRewardVideo.";
    std::vector<std::string> keys;
    for (const std::string& line : host_.log().Lines())
      if (line.rfind(prefix, 0) == 0 && line != prefix + "success" && line != prefix + "failuer")
        keys.push_back(line.substr(prefix.size()));
    return keys;
  }
  /// Rewarded ads the network was asked to show.
  [[nodiscard]] int Shown() const { return max_->shown; }

  /// How the next ad shown ends: watched to its reward, or closed before it.
  Ends ends = Ends::Success;

 private:
  // The MAX SDK: starts at once, holds the rewarded unit loaded while the
  // test says so, and reports a show's events at the next frame's hook.
  class Max final : public velmora_test::NullMaxSdk {
   public:
    bool loaded = true;
    int shown = 0;
    std::optional<Ends> showing;
    const Ends* ends = nullptr;  // the test's choice for the next show

    void Report() {
      if (!showing || !HasListener()) return;
      const Ends end = *std::exchange(showing, std::nullopt);
      Send(Rewarded(Tidekit::Platform::MaxEventType::Displayed));
      if (end == Ends::Success) {
        Tidekit::Platform::MaxAdEvent reward = Rewarded(Tidekit::Platform::MaxEventType::ReceivedReward);
        reward.reward = {"coins", 1};
        Send(reward);
      }
      Send(Rewarded(Tidekit::Platform::MaxEventType::Hidden));
    }

    bool IsRewardedAdReady(const std::string& id) const override { return loaded && id == kRewardedUnit; }
    void ShowRewardedAd(const std::string&) override {
      ++shown;
      showing = *ends;
    }

   private:
    static Tidekit::Platform::MaxAdEvent Rewarded(Tidekit::Platform::MaxEventType type) {
      return Event(Tidekit::Platform::MaxAdKind::Rewarded, type, kRewardedUnit);
    }
  };

  engine::TestHost& host_;
  std::shared_ptr<Max> max_;
  int hook_ = 0;
};

}  // namespace gametest
