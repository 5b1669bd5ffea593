// The consent step over the local consent platform, which answers on its own
// thread (twice, when told to): the step finishes once, on the main thread,
// and the platform's form and IAB values reach the consent record.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/app/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/services/ConsentServices.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/consent/ConsentManager.h"
#include "sdk/consent/UserPrivacy.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TopDialogsManager.h"

namespace {

using Tidekit::Ternary;
using Tidekit::Consent::AdNetwork;
using Tidekit::Consent::ConsentManager;
using Tidekit::Consent::UserPrivacy;
using Status = Tidekit::Consent::ConsentManagementPlatformStatus;

// Runs ConsentManager against a local platform installed for each test, with the device's region
// choosing the path. Start sets up device and platform, Activate begins the consent step and
// records its finishes in done and offMain, and Wait steps the host until a condition holds or the
// time limit is reached. Most tests tap the dialogs' buttons on screen and read the outcome from
// the manager and UserPrivacy; the last one talks to the platform directly. A second run is made
// by resetting the ConsentManager instance and calling Activate again on the same host.
class ConsentPlatformThreads : public ::testing::Test {
 protected:
  explicit ConsentPlatformThreads() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    host().engine().resources().HideResource("Settings/AdManager");
  }
  ~ConsentPlatformThreads() override {
    // The services go while the device slot is still filled. The slot is process-wide, so leaving
    // it filled would carry this test's region into the next one.
    services.reset();
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
  }
  // Only the region is set in the profile. The device goes in before the consent services, so the
  // region is already there when they are installed.
  void Start(const char* region, Tidekit::Desktop::UmpLocalSettings s = {}) {
    platform::DeviceProfile profile;
    profile.region = region;
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
        std::make_shared<platform::ProfileDevice>(profile));
    services = Tidekit::Desktop::InstallLocalConsentServices(host().engine(), s);
  }
  engine::TestHost& host() { return sdk.host(); }
  Tidekit::Desktop::UmpLocal& ump() { return services->ump(); }
  Tidekit::UI::TopDialogs& Layer() { return *Tidekit::UI::TopDialogsManager::Instance().dialogs(); }
  void Activate() {
    ConsentManager::Instance().Activate([this] {
      ++done;
      // Stays true once set, so a single check at the end covers every finish of the test.
      offMain = offMain || !Tidekit::MainThreadActionContainer::IsInMainThread();
    });
  }
  bool Wait(const std::function<bool()>& until) { return host().StepUntil(until, 10); }
  // Taps the centre of the button's rect through the host's input instead of calling its handler,
  // so the button must be laid out on screen and have a RectTransform.
  void TapButton(engine::Button& b) {
    host().Tap(b.gameObject().GetComponent<engine::RectTransform>()->screenRect().center());
  }

  // Declared before services and so destroyed after them: the engine they were installed on
  // outlives them.
  Tidekit::testing::SdkTestHost sdk;
  std::unique_ptr<Tidekit::Desktop::LocalConsentServices> services;
  int done = 0;
  bool offMain = false;
};

TEST_F(ConsentPlatformThreads, AUserInEuropeGoesThroughThePreDialogAndTheForm) {
  Start("FR");
  ump().hooks().duplicateCallbacks = true;
  Activate();
  ASSERT_TRUE(Wait([&] { return Layer().preCMP.get()->activeInHierarchy(); }));
  TapButton(*Layer().preCMPButton.get());
  // There is no Wait here: the form must be up by the time the tap returns.
  ASSERT_TRUE(ump().IsFormShown());
  // The player taps "Consent" on the platform's form.
  auto* form = engine::GameObject::Find("UmpConsentForm");
  ASSERT_NE(form, nullptr);
  engine::Button* consent = nullptr;
  // Buttons are told apart by their object's name. With no match the pointer stays null and the
  // assertion below stops the test.
  for (auto* b : form->GetComponentsInChildren<engine::Button>())
    if (b->gameObject().name() == "Consent") consent = b;
  ASSERT_NE(consent, nullptr);
  host().Step();
  TapButton(*consent);
  ASSERT_TRUE(Wait([&] { return done > 0; }));
  // The wait above ends at the first finish; these extra steps give a duplicate answer the chance
  // to raise done to 2.
  host().StepSeconds(0.5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(offMain);
  auto& manager = ConsentManager::Instance();
  EXPECT_EQ(manager.GetConsentToConsentManagementPlatform(), Status::Obtained);
  EXPECT_EQ(manager.GetConsentedToQuillon(), Ternary::True);
  EXPECT_FALSE(Layer().background.get()->activeSelf());
  EXPECT_EQ(UserPrivacy::GdprApplies(), Ternary::True);
  // One answer comes back per network asked about, so two networks give two values.
  EXPECT_EQ(UserPrivacy::IsConsentedWithACString({AdNetwork::AppLovin, AdNetwork::Facebook}),
            (std::vector<Ternary>{Ternary::True, Ternary::True}));
}

TEST_F(ConsentPlatformThreads, ARejectionIsAChoiceTooAndTheNextRunAsksNothing) {
  Tidekit::Desktop::UmpLocalSettings s;
  // The platform answers its own form, so this test taps only the pre-dialog's button.
  s.autoAnswer = "reject";
  Start("DE", s);
  Activate();
  ASSERT_TRUE(Wait([&] { return Layer().preCMP.get()->activeInHierarchy(); }));
  TapButton(*Layer().preCMPButton.get());
  ASSERT_TRUE(Wait([&] { return done > 0; }));
  EXPECT_EQ(UserPrivacy::IsConsentedWithACString({AdNetwork::AppLovin}), std::vector<Ternary>{Ternary::False});
  // Obtained means that a choice was made, not that it was yes: the status is the same as after
  // consent, while the network's own answer above is False.
  EXPECT_EQ(ConsentManager::Instance().GetConsentToConsentManagementPlatform(), Status::Obtained);

  ConsentManager::ResetInstance();  // the next start, same preferences and store
  // Without this the first run's 1 would satisfy the wait below at once.
  done = 0;
  Activate();
  ASSERT_TRUE(Wait([&] { return done > 0; }));
  EXPECT_FALSE(ump().IsFormShown());
  EXPECT_FALSE(Layer().preCMP.get()->activeInHierarchy());
}

// The first run ends on the icon dialog's button. The second has that dialog switched off and its
// update made to fail, and has to finish all the same.
TEST_F(ConsentPlatformThreads, OutsideEuropeNoFormAndAFailedUpdateStillFinishes) {
  Start("US");
  Activate();
  ASSERT_TRUE(Wait([&] { return Layer().iconDialog.get()->gameObject().activeInHierarchy(); }));
  EXPECT_EQ(ConsentManager::Instance().GetConsentToConsentManagementPlatform(), Status::NotRequired);
  EXPECT_EQ(UserPrivacy::GdprApplies(), Ternary::False);
  TapButton(*Layer().iconDialogButton.get());
  EXPECT_EQ(done, 1);

  ConsentManager::ResetInstance();
  // Set between the reset and Activate, so the second run is the one that sees it.
  host().engine().resources().SetOverride("Settings/ConsentManager", R"({"shouldShowConsentDialog": false})");
  ump().hooks().failNextUpdates = 1;
  done = 0;
  Activate();
  ASSERT_TRUE(Wait([&] { return done > 0; }));
  EXPECT_FALSE(offMain);
  EXPECT_EQ(ConsentManager::Instance().GetConsentedToQuillon(), Ternary::True);  // from the first run
}

// Follows the platform's status number through one cycle: 2 after the update, 3 once the form is
// answered, 0 after Reset.
TEST_F(ConsentPlatformThreads, ResettingThePlatformForgetsItsChoice) {
  Start("FR");
  auto& prefs = engine::PlayerPrefs::Current();
  // Atomic because the platform sets it from its own thread while the test polls it here.
  std::atomic<bool> updated{false};
  ump().RequestConsentInfoUpdate(false, [&](std::optional<std::string>) { updated = true; });
  ASSERT_TRUE(Wait([&] { return updated.load(); }));
  EXPECT_EQ(ump().GetConsentStatus(), 2);
  std::atomic<bool> closed{false};
  ump().LoadAndShowConsentFormIfRequired([&](std::optional<std::string>) { closed = true; });
  // Answers the form in place of a tap; closed is waited for only after this, since the callback
  // comes once the form is done.
  ASSERT_TRUE(ump().AnswerForm(true));
  ASSERT_TRUE(Wait([&] { return closed.load(); }));
  EXPECT_EQ(ump().GetConsentStatus(), 3);
  // Checked before Reset, so that the missing key afterwards shows that Reset removed it.
  EXPECT_FALSE(prefs.GetString(UserPrivacy::TCStringKey).empty());
  ump().Reset();
  EXPECT_EQ(ump().GetConsentStatus(), 0);
  EXPECT_FALSE(prefs.HasKey(UserPrivacy::TCStringKey));
  EXPECT_FALSE(prefs.HasKey(UserPrivacy::ACStringKey));
}

}  // namespace
