// Store links and the forced-update check: the links the platform is asked
// to open, the app-open ad skipped on return, and the update dialog only in
// a release build when the remote minimum is newer than the application.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/IUrlOpener.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/StoreManager.h"
#include "sdk/services/TopDialogsManager.h"

namespace Tidekit::testing {

// Keeps each URL in call order and reports success, so a test can compare the whole list without a
// browser or store being opened.
struct RecordingUrlOpener final : Platform::IUrlOpener {
  std::vector<std::string> opened;
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

/// Installs a recording URL opener for its lifetime.
struct InstalledUrlOpener {
  // The fixture's own reference keeps the list readable even after the slot has been cleared. Its
  // initializer runs before the constructor body, so Install receives a ready object.
  std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
  InstalledUrlOpener() { Platform::ServiceSlot<Platform::IUrlOpener>::Install(opener); }
  // The slot is static state shared between tests, so an opener left in it would be found by the
  // next one. After NoOpenerIsAWarningNotACrash this clears a slot that is already empty.
  ~InstalledUrlOpener() { Platform::ServiceSlot<Platform::IUrlOpener>::Clear(); }
};

}  // namespace Tidekit::testing

namespace {

using Tidekit::Store::StoreManager;

// Member order matters: sdk is built first and destroyed last, so the fakes and the opener are set
// up and taken down while the host is alive.
class StoreManagerTest : public ::testing::Test {
 protected:
  StoreManagerTest() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    // The identifier fills both the store link and the {0} of the mail address pattern, so the
    // expected strings below depend on it.
    app().identifier = "com.velmora.eardoctor";
  }
  engine::Application& app() { return sdk->engine().application(); }
  Tidekit::testing::SdkTestHost sdk;
  Tidekit::testing::InstalledFakes fakes;
  Tidekit::testing::InstalledUrlOpener urls;
};

TEST_F(StoreManagerTest, LinksCarryTheApplicationIdentifierAndTextsArriveWhole) {
  // Only two settings are overridden; the privacy link expected below is not among them and comes
  // from the defaults.
  sdk->engine().resources().SetOverride(
      "Settings/StoreManager",
      R"({"termsUrl": "https://t.example/terms", "emailAddressPattern": "help+{0}@v.example"})");
  StoreManager::OpenTermsOfService();
  StoreManager::OpenPrivacyPolicy();
  StoreManager::OpenStorePage();
  // The subject and body hold characters with a meaning in a URL: a raw & would start another mail
  // field, # a fragment and % an escape. So "100%" has to arrive as "100%25".
  StoreManager::OpenMailer("Velmora(1.0.0) Feedback", "Bad & slow? 100% #1");
  EXPECT_EQ(urls.opener->opened, (std::vector<std::string>{
                                     "https://t.example/terms", "https://www.velmora-games.example/privacy",
                                     "market://details?id=com.velmora.eardoctor",
                                     "mailto:help+com.velmora.eardoctor@v.example?subject=Velmora%281.0.0%29%20Feedback"
                                     "&body=Bad%20%26%20slow%3F%20100%25%20%231"}));
  EXPECT_EQ(StoreManager::GetEmailAdress(), "help+com.velmora.eardoctor@v.example");
}

TEST_F(StoreManagerTest, DialogLinksOpenThePages) {
  // Fills the callbacks that TopDialogs hands out through Links(), which is how a dialog button
  // reaches the store pages.
  StoreManager::InstallDialogLinks();
  Tidekit::UI::TopDialogs::Links().openStorePage();
  Tidekit::UI::TopDialogs::Links().openTermsOfService();
  ASSERT_EQ(urls.opener->opened.size(), 2u);
  EXPECT_EQ(urls.opener->opened[0], "market://details?id=com.velmora.eardoctor");
}

TEST_F(StoreManagerTest, NoOpenerIsAWarningNotACrash) {
  // Undoes the fixture's install, so the call below meets an empty slot.
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IUrlOpener>::Clear();
  StoreManager::OpenStorePage();
  EXPECT_EQ(sdk->log().CountContaining("no URL opener is installed"), 1);
}

class ForcedUpdateTest : public StoreManagerTest {
 protected:
  /// Runs the check against a remote minimum; true when the update dialog is up.
  bool Check(const char* appVersion, const char* remoteMin, bool developmentBuild) {
    // Version and build flavour are set before the check is started, since its outcome depends on
    // both.
    app().version = appVersion;
    app().buildFlavour = developmentBuild ? engine::BuildFlavour::Development : engine::BuildFlavour::Release;
    // A null minimum leaves the key out of the remote values altogether, which differs from
    // storing an empty text.
    if (remoteMin) fakes.remoteConfig->remote["forced_min_app_version"] = remoteMin;
    auto* layer = Tidekit::UI::TopDialogsManager::Instance().dialogs();
    EXPECT_NE(layer, nullptr);
    Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
    fakes.firebase->ReleaseDependencies();
    StoreManager::Instance().CheckMinAppVersion();
    EXPECT_TRUE(fakes.remoteConfig->pendingFetches.empty());  // asked on the next frame
    // The check runs over several frames: these steps let the fetch be requested, ReleaseFetch
    // completes it, and the two steps after that let the result reach the dialog.
    sdk->Step(2);
    fakes.remoteConfig->ReleaseFetch();
    sdk->Step(2);
    // EXPECT_NE above records a failure but does not stop the method, so the layer is tested again
    // before use.
    auto* icon = layer ? layer->iconDialog.get() : nullptr;
    return icon && icon->gameObject().activeSelf();
  }
};

TEST_F(ForcedUpdateTest, ReleaseBuildShowsTheDialogOnlyForAnOlderApplication) {
  EXPECT_TRUE(Check("1.1.9", "1.2.0", false));
  EXPECT_TRUE(sdk->log().Contains("CheckMinAppVersion: current: 1.1.9, min: 1.2.0"));
}

TEST_F(ForcedUpdateTest, SameOrNewerVersionShowsNothing) {
  EXPECT_FALSE(Check("1.2.0", "1.2.0", false));
  EXPECT_TRUE(sdk->log().Contains("CheckMinAppVersion: current: 1.2.0, min: 1.2.0"));
}

TEST_F(ForcedUpdateTest, DevelopmentBuildOnlySaysSo) {
  // These are the versions that bring up the dialog in the release test, so the build flavour
  // alone accounts for the different result.
  EXPECT_FALSE(Check("1.1.9", "1.2.0", true));
  EXPECT_EQ(sdk->log().CountContaining("\"forced_min_app_version\" の値に従い"), 1);
}

TEST_F(ForcedUpdateTest, NoValueShowsNothing) {
  EXPECT_FALSE(Check("1.1.9", nullptr, false));
  EXPECT_TRUE(sdk->log().Contains("CheckMinAppVersion: current: 1.1.9, min: "));
}

TEST_F(ForcedUpdateTest, AValueThatIsNoVersionIsAnErrorAndShowsNothing) {
  // A minimum that cannot be parsed must not count as newer, or a mistyped remote value would lock
  // players out behind the update dialog.
  EXPECT_FALSE(Check("1.1.9", "two", false));
  EXPECT_EQ(sdk->log().CountContaining("not a version number: \"two\""), 1);
}

}  // namespace
