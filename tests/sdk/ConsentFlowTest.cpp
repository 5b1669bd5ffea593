// The start's consent step, both flows, and the review of the CMP choice,
// against a scriptable consent platform and the real ad manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/services/AdServices.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/ads/AdManager.h"
#include "sdk/consent/ConsentChecker.h"
#include "sdk/consent/ConsentManager.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/records/RecordStore.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/IUserMessagingPlatform.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/NativeAlertDialog.h"
#include "sdk/services/TopDialogsManager.h"

namespace {

using Tidekit::Ternary;
using Tidekit::Ads::AdError;
using Tidekit::Consent::ConsentManager;
using Tidekit::Platform::IUserMessagingPlatform;
using Tidekit::Platform::UmpConsentStatus;
using Status = Tidekit::Consent::ConsentManagementPlatformStatus;

/// A consent platform that answers on the caller's thread as scripted, or
/// holds its answers until told.
class ScriptedUmp final : public IUserMessagingPlatform {
 public:
  // What the platform reports after a successful update. Set it before the flow asks, since the
  // answer is normally given inside the request.
  UmpConsentStatus statusAfterUpdate = UmpConsentStatus::NotRequired;
  UmpConsentStatus statusAfterForm = UmpConsentStatus::Obtained;
  // When set, the matching call reports this error and the status stays as it was.
  std::optional<std::string> updateError, formError;
  // Keeps the update's callback in heldUpdate, so a test can look at the flow while it waits. Only
  // one is held: a later request would overwrite it.
  bool holdUpdates = false;
  int updates = 0, forms = 0, resets = 0;
  Done heldUpdate;

  void RequestConsentInfoUpdate(bool underAge, Done done) override {
    // Checked on every request, so each test also verifies that no user is declared under age.
    EXPECT_FALSE(underAge);
    ++updates;
    if (holdUpdates) {
      heldUpdate = std::move(done);
      return;
    }
    AnswerUpdate(std::move(done));
  }
  // Shared by the immediate path and by tests that held the update. The status is changed before
  // the callback runs, because the flow may read GetConsentStatus from inside it.
  void AnswerUpdate(Done done) {
    if (!updateError) status = statusAfterUpdate;
    done(updateError);
  }
  [[nodiscard]] int GetConsentStatus() const override { return static_cast<int>(status); }
  // Stands for the whole form, shown and closed, in one synchronous call. It does not look at the
  // current status, so forms counts what the flow asked for.
  void LoadAndShowConsentFormIfRequired(Done done) override {
    ++forms;
    if (!formError) status = statusAfterForm;
    done(formError);
  }
  // Forgets the platform's status only; the counters go on, so a test can see the reset and the
  // requests that follow it.
  void Reset() override {
    ++resets;
    status = UmpConsentStatus::Unknown;
  }
  UmpConsentStatus status = UmpConsentStatus::Unknown;
};

/// One run of the app: an engine, a device in a region, the scripted
/// platform, optionally the local ad network.
class ConsentRun {
 public:
  ConsentRun() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    // The default region is one where the maker's dialog is not required by region; a test that
    // needs another calls SetRegion again, which installs a new device.
    SetRegion("US");
    Tidekit::Platform::ServiceSlot<IUserMessagingPlatform>::Install(ump);
  }
  ~ConsentRun() {
    // The local ad services were installed on the engine of sdk, so they are dropped while it is
    // still alive, and the slots are cleared after them.
    ads_.reset();
    Tidekit::Platform::ServiceSlot<IUserMessagingPlatform>::Clear();
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
    Tidekit::Platform::AdSdkRegistry::Clear();
  }

  engine::TestHost& host() { return sdk.host(); }
  void SetRegion(const std::string& region) {
    platform::DeviceProfile profile;
    profile.region = region;
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
        std::make_shared<platform::ProfileDevice>(profile));
  }
  /// The platform flow: no ad manager is configured.
  void WithoutAdManager() { host().engine().resources().HideResource("Settings/AdManager"); }
  // Replaces the whole settings resource. Tests call it before they first touch the
  // ConsentManager.
  void ConsentSettings(const std::string& json) {
    host().engine().resources().SetOverride("Settings/ConsentManager", json);
  }
  /// The MAX adapter (not the dummy ads), over the local ad network when
  /// `geography` is given, with no SDK at all otherwise.
  void WithMaxAdapter(std::optional<int> geography, bool consentFlow = true) {
    // consentFlow chooses between the two flows: true lets the MAX SDK collect the choice, false
    // leaves it to the consent platform.
    host().engine().resources().SetOverride(
        "Settings/AdManager", std::string(R"({"mediationType": "ApplovinMax", "modeInDevelopmentBuild": "SameAsRelease",
           "maxAdIdsForAndroid": {"BannerId": "b", "InterstitialId": "i", "RewardedVideoId": "r"},
           "AppLovinSdkKey": "key", "UsesApplovinConsentFlow": )") +
                                  (consentFlow ? "true" : "false") + "}");
    // Leaving here installs no ad SDK, so the adapter exists but its start fails. That is how
    // tests reach the failure path.
    if (!geography) return;
    Tidekit::Desktop::LocalAdNetworkSettings s;
    s.consentGeography = *geography;
    ads_ = Tidekit::Desktop::InstallLocalAdServices(host().engine(), s);
  }
  /// A record a previous run left: the CMP status chosen `monthsAgo`.
  void StoredChoice(Status status, int monthsAgo = 0) {
    auto& clock = host().engine().clock();
    ConsentManager::ConsentData d;
    // The date is counted back from the host's clock in calendar months, so 14 stores a choice
    // made 14 months before this run's present.
    d.SetConsentToConsentManagementPlatform(status, ConsentManager::AddMonths(clock.Now(), -monthsAgo),
                                            clock.UtcOffsetSeconds());
    // Goes straight to the record store without the manager, as if an earlier run had saved it.
    // Tests call this before their first use of Consent().
    Tidekit::Records::SaveRecord(ConsentManager::ConsentKey, nlohmann::json(d));
  }

  ConsentManager& Consent() { return ConsentManager::Instance(); }
  Tidekit::UI::TopDialogs& Layer() { return *Tidekit::UI::TopDialogsManager::Instance().dialogs(); }
  bool ConsentDialogShown() { return Layer().iconDialog.get()->gameObject().activeInHierarchy(); }
  bool PreCmpShown() { return Layer().preCMP.get()->activeInHierarchy(); }
  bool IndicatorShown() { return Layer().indicatior.get()->activeInHierarchy(); }
  // Taps the centre of the button on screen, so the press takes the same way through the UI as a
  // user's. A failed ASSERT leaves only this helper; the calling test goes on.
  void TapButton(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    host().Tap(button->gameObject().GetComponent<engine::RectTransform>()->screenRect().center());
  }
  // Counts the completions instead of setting a flag, so tests can tell a second call of the
  // callback from the first. The lambda holds this, so the run must outlive the flow.
  void Activate() {
    Consent().Activate([this] { ++doneCalls; });
  }
  AdError InterstitialCheck() { return Tidekit::Ads::AdManager::Instance().EnsureCanShowInterstitial(); }
  // Tells only whether the key exists, not which consent it holds.
  std::string StoredApplovinConsent() {
    return engine::PlayerPrefs::Current().HasKey(Tidekit::Consent::ApplovinConsentChecker::ConsentKey) ? "set"
                                                                                                       : "unset";
  }

  // Declared first and so destroyed last: the engine and its store outlive the ad services and the
  // scripted platform.
  Tidekit::testing::SdkTestHost sdk;
  std::shared_ptr<ScriptedUmp> ump = std::make_shared<ScriptedUmp>();
  std::unique_ptr<Tidekit::Desktop::LocalAdServices> ads_;
  int doneCalls = 0;
};

// Takes its helpers from ConsentRun instead of containing them, so that table tests can build a
// fresh ConsentRun for each case without a fixture.
class ConsentFlowTest : public ::testing::Test, public ConsentRun {};

// --- The AppLovin flow ------------------------------------------------------------------

TEST_F(ConsentFlowTest, ApplovinStartThatSucceedsCountsAsConsentAndGivesTheSdksStatus) {
  WithMaxAdapter(1);  // the SDK reports a GDPR user whose choice its flow collected
  Activate();
  EXPECT_TRUE(IndicatorShown());
  ASSERT_TRUE(host().StepUntil([&] { return doneCalls > 0; }, 5));
  // Checked after the wait, which would also end on two calls.
  EXPECT_EQ(doneCalls, 1);
  EXPECT_FALSE(ConsentDialogShown());
  EXPECT_FALSE(IndicatorShown());
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::True);
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Obtained);
  EXPECT_FALSE(Consent().data().DateOfConsentToConsentManagementPlatformString.empty());
  EXPECT_EQ(StoredApplovinConsent(), "set");
  // The SDK's own flow collected the choice, so the consent platform must not be asked as well.
  EXPECT_EQ(ump->updates, 0);
  // Only the consent refusal is ruled out. The check may still refuse for another reason, such as
  // no ad being loaded yet.
  EXPECT_NE(InterstitialCheck(), AdError::NotDecidedConsent);
}

TEST_F(ConsentFlowTest, DummyAdsInADevelopmentBuildStartAtOnceWithoutAnyDialog) {
  // Must come before Activate, which is where the mediation is chosen by flavour.
  host().engine().application().buildFlavour = engine::BuildFlavour::Development;
  Activate();  // the shipped settings: MAX, dummy ads in development builds
  host().Step();
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::True);
  // The dummy ads need no choice from the user, so the stored status is NotRequired, not Obtained
  // as with the real SDK's GDPR user.
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::NotRequired);
}

TEST_F(ConsentFlowTest, ApplovinStartThatFailsAsksTheMakersConsentAndAdsWaitForIt) {
  WithMaxAdapter(std::nullopt);  // no SDK: the start fails
  Activate();
  host().Step();
  ASSERT_TRUE(ConsentDialogShown());
  // The start chain is held back until the user answers the dialog.
  EXPECT_EQ(doneCalls, 0);
  EXPECT_EQ(InterstitialCheck(), AdError::NotDecidedConsent);

  TapButton(Layer().iconDialogButton.get());
  EXPECT_EQ(doneCalls, 1);
  EXPECT_FALSE(ConsentDialogShown());
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::True);
  // The button gives consent to the maker only. With no SDK and no platform form there was no CMP
  // choice, so that status remains Undefined.
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Undefined);
  EXPECT_NE(InterstitialCheck(), AdError::NotDecidedConsent);
}

TEST_F(ConsentFlowTest, ApplovinStartThatFailsAfterEarlierConsentFinishesQuietly) {
  WithMaxAdapter(std::nullopt);
  Activate();
  host().Step();
  TapButton(Layer().iconDialogButton.get());
  // Dropping both singletons forgets what is in memory, while the records in the store survive.
  // The next Activate therefore has to read the earlier consent back.
  ConsentManager::ResetInstance();  // the next run, same store
  Tidekit::Ads::AdManager::ResetInstance();
  // Reset so that the count below belongs to the second run alone.
  doneCalls = 0;
  Activate();
  host().Step();
  EXPECT_EQ(doneCalls, 1);
  EXPECT_FALSE(ConsentDialogShown());
  EXPECT_FALSE(IndicatorShown());
}

// --- The platform flow ----------------------------------------------------------------------

TEST_F(ConsentFlowTest, PlatformAlreadyObtainedShowsNoFormButStillAsksTheMaker) {
  WithoutAdManager();
  // The platform already has a choice and needs no form, but that says nothing about the maker's
  // own consent, which is still asked for.
  ump->statusAfterUpdate = UmpConsentStatus::Obtained;
  Activate();
  EXPECT_EQ(ump->forms, 0);
  EXPECT_FALSE(PreCmpShown());
  ASSERT_TRUE(ConsentDialogShown());
  TapButton(Layer().iconDialogButton.get());
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::True);
  // "Obtained" from the platform's update does not change the stored status.
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Undefined);
}

TEST_F(ConsentFlowTest, PlatformRequiredShowsThePreDialogThenTheFormAndNoMakersDialog) {
  WithoutAdManager();
  ump->statusAfterUpdate = UmpConsentStatus::Required;
  Activate();
  ASSERT_TRUE(PreCmpShown());
  // The form waits for the tap: the pre-dialog comes first and explains it.
  EXPECT_EQ(ump->forms, 0);
  TapButton(Layer().preCMPButton.get());
  EXPECT_EQ(ump->forms, 1);
  EXPECT_EQ(doneCalls, 1);
  // Accepting the pre-dialog already counts as consent to the maker, so no second dialog follows
  // the form.
  EXPECT_FALSE(ConsentDialogShown());
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::True);
  // Comes from statusAfterForm, which is Obtained unless a test changes it.
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Obtained);
}

TEST_F(ConsentFlowTest, PlatformFormErrorGoesOnToTheMakersDialog) {
  WithoutAdManager();
  ConsentSettings(R"({"shouldShowConsentDialog": false})");
  ump->statusAfterUpdate = UmpConsentStatus::Required;
  // The form is requested but fails, so no choice is made and the CMP status checked below stays
  // Undefined.
  ump->formError = "no form";
  Activate();
  TapButton(Layer().preCMPButton.get());
  // The pre-dialog's acceptance is consent to the maker, so nothing more is asked.
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Undefined);
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::True);
}

TEST(ConsentFlowTableTest, MakersDialogIsAskedBySettingOrRegion) {
  struct Case {
    const char* name;
    bool shouldShowConsentDialog;
    const char* region;
    bool asked;
  };
  // The setting and the region are each enough on their own; the last row shows that with neither
  // the dialog is skipped.
  const std::vector<Case> cases = {
      {"setting on", true, "US", true},
      {"sensitive region", false, "FR", true},
      {"neither", false, "US", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run per case gives each an empty store and new singletons, so a consent given in one
    // cannot answer the next.
    ConsentRun run;
    run.WithoutAdManager();
    run.ConsentSettings(std::string(R"({"shouldShowConsentDialog": )") +
                        (c.shouldShowConsentDialog ? "true" : "false") + "}");
    run.SetRegion(c.region);
    // The failed update takes the platform's form out of play, leaving the dialog to depend on the
    // setting and the region alone.
    run.ump->updateError = "offline";
    run.Activate();
    EXPECT_EQ(run.ConsentDialogShown(), c.asked);
    // While the dialog is open the step is unfinished; without it the step completes inside
    // Activate.
    EXPECT_EQ(run.doneCalls, c.asked ? 0 : 1);
  }
}

TEST_F(ConsentFlowTest, NothingAcceptedLeavesEveryAdRefused) {
  WithMaxAdapter(std::nullopt, /*consentFlow=*/false);  // MAX without its own flow: the platform flow
  ConsentSettings(R"({"shouldShowConsentDialog": false})");
  ump->updateError = "offline";
  Activate();
  EXPECT_EQ(doneCalls, 1);
  // The step counts as finished although nothing was accepted. Being activated therefore does not
  // mean having consent, and the ad manager has to check the latter.
  EXPECT_TRUE(Consent().IsActivated());
  EXPECT_EQ(Consent().GetConsentedToQuillon(), Ternary::Undefined);
  EXPECT_EQ(InterstitialCheck(), AdError::NotDecidedConsent);
  bool refused = false;
  // The refusal arrives inside the call, so it can be checked without stepping. Any error counts
  // as refused here; the interstitial check above pins down which one.
  Tidekit::Ads::AdManager::Instance().ShowRewardBasedVideo({}, [&](AdError e) { refused = e != AdError::None; });
  EXPECT_TRUE(refused);
  // The SDK is not told of a consent the user never gave.
  EXPECT_EQ(StoredApplovinConsent(), "unset");
}

TEST(ConsentFlowTableTest, IndicatorWhenTheStoredChoiceIsOlderThanThirteenMonths) {
  struct Case {
    const char* name;
    std::optional<Status> stored;
    int monthsAgo;
    bool indicator;
  };
  // The limit is tried on both sides with 14 and 12 months. The last row shows that age matters
  // only for an obtained choice: NotRequired stays quiet even after 40 months.
  const std::vector<Case> cases = {
      {"no choice yet", std::nullopt, 0, true},
      {"obtained 14 months ago", Status::Obtained, 14, true},
      {"obtained 12 months ago", Status::Obtained, 12, false},
      {"not required long ago", Status::NotRequired, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsentRun run;
    run.WithoutAdManager();
    if (c.stored) run.StoredChoice(*c.stored, c.monthsAgo);
    // Holds the flow at the platform's answer. Otherwise it would run to its end inside Activate
    // and the indicator could not be seen while waiting.
    run.ump->holdUpdates = true;
    run.Activate();
    EXPECT_EQ(run.IndicatorShown(), c.indicator);
  }
}

TEST_F(ConsentFlowTest, ActivateIsIgnoredOnceTheStepHasBegun) {
  WithoutAdManager();
  ump->holdUpdates = true;
  ump->statusAfterUpdate = UmpConsentStatus::NotRequired;
  ConsentSettings(R"({"shouldShowConsentDialog": false})");
  Activate();
  int laterCalls = 0;
  // The second callback is dropped, not queued: it is not called when the running step ends
  // either.
  Consent().Activate([&] { ++laterCalls; });  // while the step runs
  EXPECT_EQ(ump->updates, 1);
  // Moved out of the double, so the held answer is given once. This completes the step on the
  // spot, before the next line.
  ump->AnswerUpdate(std::move(ump->heldUpdate));
  EXPECT_EQ(doneCalls, 1);
  EXPECT_EQ(laterCalls, 0);
  EXPECT_TRUE(Consent().IsActivated());
  Consent().Activate([&] { ++laterCalls; });  // after it: the start chain behind `done` runs once
  // A few frames let work posted to the main thread run, so a late call of the callback would
  // still be caught.
  host().Step(3);
  EXPECT_EQ(laterCalls, 0);
  EXPECT_EQ(doneCalls, 1);
  // Neither later call reached the platform again.
  EXPECT_EQ(ump->updates, 1);
}

TEST_F(ConsentFlowTest, TheStartWaitsForConsentBeforeAdsAndAnalytics) {
  WithMaxAdapter(std::nullopt);
  std::vector<std::string> names;
  // The observer collects the name of each start step in the order they run, which shows how far
  // the start got without looking into the managers.
  Tidekit::RuntimeInitializer::SetStepObserver([&](std::string_view n) { names.emplace_back(n); });
  // Runs the real start. With no SDK installed it stops at the maker's dialog, which is the point
  // where the waiting steps can be told from the others.
  Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
  host().Step();
  auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  EXPECT_TRUE(has("ConsentManager.Activate"));
  EXPECT_TRUE(has("UserDataManager.Login"));  // does not wait for consent
  EXPECT_FALSE(has("AdManager.InitAdMediation"));
  EXPECT_FALSE(has("AnalyticsManager.Activate"));
  // The tap releases the rest of the chain synchronously, so the names are complete without
  // another step.
  TapButton(Layer().iconDialogButton.get());
  EXPECT_TRUE(has("AdManager.InitAdMediation"));
  EXPECT_TRUE(has("AnalyticsManager.Activate"));
  EXPECT_TRUE(Tidekit::Ads::AdManager::Instance().IsInitedAdUnits());
}

TEST(ConsentCheckerStartTest, ApplovinCheckerLearnsTheSensitivityFromTheSdksStart) {
  struct Case {
    const char* name;
    // Absent means no ad SDK at all, which must give Undefined, not False: a failed start tells
    // nothing about the user's region.
    std::optional<int> geography;
    bool success;
    Ternary sensitivity;
  };
  const std::vector<Case> cases = {
      {"GDPR user", 1, true, Ternary::True},
      {"elsewhere", 2, true, Ternary::False},
      {"no SDK", std::nullopt, false, Ternary::Undefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsentRun run;
    run.WithMaxAdapter(c.geography);
    std::vector<bool> answers;
    // The checker is used directly, without the ConsentManager. The answers go into a vector so
    // that a time-out arriving after the SDK's answer would show as a second entry.
    Tidekit::Consent::ApplovinConsentChecker::Instance().Init(5, [&](bool ok) { answers.push_back(ok); });
    run.host().StepSeconds(6);  // past the time-out too: still one answer
    EXPECT_EQ(answers, std::vector<bool>{c.success});
    EXPECT_EQ(Tidekit::Consent::ApplovinConsentChecker::Instance().GetSensitivity(), c.sensitivity);
  }
}

// --- Reviewing the choice ----------------------------------------------------------------------

class ConsentReviewTest : public ConsentFlowTest {
 protected:
  Tidekit::UI::NativeAlertDialog& Alert() { return *Layer().nativeAlert.get(); }
  // Starts the review and collects its answer. The flag passed on is stored as it comes, and an
  // empty vector means the user has not finished.
  void Review() {
    Consent().UpdateConsentManagementPlatformStatus([this](bool changed) { answers.push_back(changed); });
  }
  std::vector<bool> answers;
};

TEST_F(ConsentReviewTest, WithoutAnObtainedChoiceThereIsNothingToReview) {
  WithoutAdManager();
  StoredChoice(Status::NotRequired);
  Review();
  // Answered inside the call with false, with no alert and no background left on the screen.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(Alert().IsShown());
  EXPECT_FALSE(Layer().background.get()->activeSelf());
}

TEST_F(ConsentReviewTest, CancelKeepsTheChoice) {
  WithoutAdManager();
  StoredChoice(Status::Obtained);
  Review();
  ASSERT_TRUE(Alert().IsShown());
  // The order fixes the indexes used by the taps in these tests: buttons[0] is Change and
  // buttons[1] is Cancel.
  EXPECT_EQ(Alert().currentAlert()->buttons, (std::vector<std::string>{"Change", "Cancel"}));
  EXPECT_EQ(Alert().currentAlert()->title, "Change your ad privacy choices?");
  TapButton(Alert().buttons[1].get());
  EXPECT_EQ(answers, std::vector<bool>{false});
  // Cancelling must leave the platform alone: a reset would lose a choice the user decided to
  // keep.
  EXPECT_EQ(ump->resets, 0);
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Obtained);
  EXPECT_FALSE(Layer().background.get()->activeSelf());
}

TEST_F(ConsentReviewTest, ResetAsksThePlatformAgain) {
  WithoutAdManager();
  StoredChoice(Status::Obtained);
  ump->statusAfterUpdate = UmpConsentStatus::Required;
  // Differs from the stored Obtained on purpose, so the last check can only pass if the new result
  // was written.
  ump->statusAfterForm = UmpConsentStatus::NotRequired;
  Review();
  TapButton(Alert().buttons[0].get());
  EXPECT_EQ(ump->resets, 1);
  // The form has run straight after the alert's tap. The review does not put the pre-dialog in
  // between, as the start does.
  EXPECT_EQ(ump->forms, 1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::NotRequired);
}

TEST_F(ConsentReviewTest, ResetWithTheApplovinFlowTakesTheSdksAnswer) {
  WithMaxAdapter(1);
  Activate();
  ASSERT_TRUE(host().StepUntil([&] { return doneCalls > 0; }, 5));
  // The review needs an obtained choice to work on, so the test stops here if the start did not
  // give one.
  ASSERT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Obtained);
  Review();
  TapButton(Alert().buttons[0].get());
  ASSERT_TRUE(host().StepUntil([&] { return !answers.empty(); }, 5));
  // True although the status is Obtained before and after: the flag says that the choice was made
  // anew, not that its value differs.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(Consent().GetConsentToConsentManagementPlatform(), Status::Obtained);
  // The new answer came through the SDK's own flow, so the consent platform was again not asked.
  EXPECT_EQ(ump->updates, 0);
}

}  // namespace

namespace {

// The platform's own "Obtained" at start leaves the stored status as it was;
// the review, which begins by forgetting the choice, stores it as the new
// choice (saved, with the review's date).
TEST(ConsentFlowTableTest, PlatformObtainedIsStoredByTheReviewOnly) {
  struct Case {
    const char* name;
    Status before;
    bool review;
    Status after;
  };
  // The middle row separates "left alone" from "reset": a start that cleared the status would turn
  // NotRequired into Undefined, and one that stored the answer would make it Obtained.
  for (Case c : {Case{"start, nothing stored", Status::Undefined, false, Status::Undefined},
                 Case{"start, not required before", Status::NotRequired, false, Status::NotRequired},
                 Case{"review of an old choice", Status::Obtained, true, Status::Obtained}}) {
    SCOPED_TRACE(c.name);
    ConsentRun run;
    run.WithoutAdManager();
    run.ConsentSettings(R"({"shouldShowConsentDialog": false})");
    // Undefined stands for no record at all. The others are dated 14 months back, so that a date
    // written by the review can be told from the old one.
    if (c.before != Status::Undefined) run.StoredChoice(c.before, 14);
    run.ump->statusAfterUpdate = UmpConsentStatus::Obtained;
    std::vector<bool> answers;
    if (c.review) {
      run.Consent().UpdateConsentManagementPlatformStatus([&](bool changed) { answers.push_back(changed); });
      // The first button confirms the change; without this tap the review would wait and the loop
      // below would run out.
      run.TapButton(run.Layer().nativeAlert.get()->buttons[0].get());
    } else {
      run.Activate();
    }
    // Either path adds one to the sum, the start through doneCalls and the review through answers,
    // so one wait serves both.
    ASSERT_TRUE(run.host().StepUntil([&] { return run.doneCalls + answers.size() > 0; }, 5));
    EXPECT_EQ(run.ump->forms, 0);
    EXPECT_EQ(run.Consent().GetConsentToConsentManagementPlatform(), c.after);

    // Reads the record back from the store instead of asking the manager, to prove that the status
    // was saved and not only held in memory.
    auto saved = Tidekit::Records::LoadRecord(ConsentManager::ConsentKey);
    // A missing record or field reads as 0, so the first row can be compared without requiring
    // that anything was saved.
    const int savedStatus = saved ? saved->value("ConsentToConsentManagementPlatform", 0) : 0;
    EXPECT_EQ(savedStatus, static_cast<int>(c.after));
    if (c.review) {
      EXPECT_EQ(answers, std::vector<bool>{true});
      auto& clock = run.host().engine().clock();
      // Dated by the review, not 14 months ago.
      const auto when = ConsentManager::FromBinaryDate(
          std::stoll(saved->value("DateOfConsentToConsentManagementPlatformString", "0")), clock.UtcOffsetSeconds());
      // The next line dereferences the date, so a text that cannot be converted has to end the
      // test here.
      ASSERT_TRUE(when);
      // Leaves a few seconds for the frames stepped since the review. The old date would be more
      // than a year off.
      EXPECT_LT(clock.Now().SecondsSince(*when), 5.0);
    }
  }
}

}  // namespace
