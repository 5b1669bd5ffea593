// The whole start-up: the order in which the managers start, with the
// optional managers only when their settings exist, the ad and analytics
// start waiting for consent, and DeleteExceptSettings keeping the SDK's
// records of a started app while the game's progress goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/ads/AdManager.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/ILocalNotificationService.h"
#include "sdk/platform/IUserMessagingPlatform.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/records/RecordStore.h"
#include "sdk/runtime/RuntimeInitializer.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TopDialogsManager.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/StartupDoubles.h"

namespace {

using Tidekit::Platform::IUserMessagingPlatform;
using Tidekit::Platform::ServiceSlot;
using Tidekit::Platform::UmpConsentStatus;

using Tidekit::testing::PendingNotifications;
using Tidekit::testing::QuietUmp;

class RuntimeInitializerOrderTest : public ::testing::Test {
 protected:
  RuntimeInitializerOrderTest() {
    ServiceSlot<IUserMessagingPlatform>::Install(ump);
    ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
        std::make_shared<platform::ProfileDevice>(platform::DeviceProfile{}));
    Tidekit::RuntimeInitializer::SetStepObserver([this](std::string_view n) { names.emplace_back(n); });
  }
  ~RuntimeInitializerOrderTest() override {
    ServiceSlot<IUserMessagingPlatform>::Clear();
    ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
    ServiceSlot<Tidekit::Platform::ILocalNotificationService>::Clear();
  }
  /// The start, with the player accepting the maker's consent dialog when
  /// it is asked for (the consent platform's flow) and `accept`.
  void Start(bool accept = true) {
    Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
    sdk->Step(2);
    if (accept) AcceptConsent();
  }
  void AcceptConsent() {
    auto* layer = Tidekit::UI::TopDialogsManager::Instance().dialogs();
    ASSERT_NE(layer, nullptr);
    engine::Button* button = layer->iconDialogButton.get();
    if (button && button->gameObject().activeInHierarchy()) button->onClick.Invoke();
    sdk->Step(3);
  }
  [[nodiscard]] bool Has(const char* name) const { return std::find(names.begin(), names.end(), name) != names.end(); }

  /// A development build unless a test says otherwise: its dummy mediation
  /// settles consent at once.
  static engine::TestHost::Options Flavoured(engine::BuildFlavour flavour) {
    engine::TestHost::Options o;
    o.flavour = flavour;
    return o;
  }
  Tidekit::testing::SdkTestHost sdk{Flavoured(engine::BuildFlavour::Development)};
  Tidekit::testing::InstalledFakes fakes;
  std::shared_ptr<QuietUmp> ump = std::make_shared<QuietUmp>();
  std::vector<std::string> names;
};

TEST_F(RuntimeInitializerOrderTest, EveryManagerStartsInItsPlace) {
  Start();
  // The development build's dummy mediation settles consent at once, so
  // its follow-up runs inside the consent step here.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "InvariantCulture", "MainThreadActionContainer", "ApplicationStatusDetector",
                       "StoreManager.InstallDialogLinks", "UserDataManager.Init", "AdjustEventManager.Init",
                       "ConsentManager.Activate", "AdManager.InitAdMediation", "AnalyticsManager.Activate",
                       "StoreManager.CheckMinAppVersion", "ReengagementNotificationManager.Init",
                       "CrossPromotionAdManager.Init", "UserDataManager.Login"}));
}

TEST_F(RuntimeInitializerOrderTest, InAReleaseBuildTheAdsAndAnalyticsStartAfterTheConsentDialog) {
  // A release build starts the MAX mediation's consent flow; with no such
  // SDK on this machine the maker's dialog asks, and the rest goes first.
  sdk->engine().application().buildFlavour = engine::BuildFlavour::Release;
  Start();
  EXPECT_EQ(names, (std::vector<std::string>{
                       "InvariantCulture", "MainThreadActionContainer", "ApplicationStatusDetector",
                       "StoreManager.InstallDialogLinks", "UserDataManager.Init", "AdjustEventManager.Init",
                       "ConsentManager.Activate", "ReengagementNotificationManager.Init",
                       "CrossPromotionAdManager.Init", "UserDataManager.Login", "AdManager.InitAdMediation",
                       "AnalyticsManager.Activate", "StoreManager.CheckMinAppVersion"}));
  EXPECT_EQ(Tidekit::Ads::AdManager::Instance().adMediation()->Type, Tidekit::Ads::AdMediationType::ApplovinMax);
}

TEST_F(RuntimeInitializerOrderTest, AnalyticsAndTheVersionCheckWaitForConsentTheRestDoesNot) {
  sdk->engine().resources().HideResource("Settings/AdManager");  // the consent platform's flow
  Start(false);
  EXPECT_TRUE(Has("ReengagementNotificationManager.Init"));
  EXPECT_TRUE(Has("UserDataManager.Login"));
  EXPECT_FALSE(Has("AnalyticsManager.Activate"));
  EXPECT_FALSE(Has("StoreManager.CheckMinAppVersion"));
  AcceptConsent();
  ASSERT_TRUE(sdk->StepUntil([&] { return Has("StoreManager.CheckMinAppVersion"); }, 10));
  EXPECT_FALSE(Has("AdManager.InitAdMediation"));
  EXPECT_EQ(names.back(), "StoreManager.CheckMinAppVersion");
  EXPECT_EQ(names[names.size() - 2], "AnalyticsManager.Activate");
}

TEST_F(RuntimeInitializerOrderTest, OptionalManagersWithoutSettingsDoNotStart) {
  for (const char* name :
       {"Settings/AdManager", "Settings/ReengagementNotificationManager", "Settings/CrossPromotionAdManager"})
    sdk->engine().resources().HideResource(name);
  Start();
  for (const char* name :
       {"AdManager.InitAdMediation", "ReengagementNotificationManager.Init", "CrossPromotionAdManager.Init"})
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
  EXPECT_EQ(names.back(), "StoreManager.CheckMinAppVersion");
}

TEST_F(RuntimeInitializerOrderTest, DeleteExceptSettingsKeepsTheRecordsOfAStartedApp) {
  Start();
  ASSERT_TRUE(Has("StoreManager.CheckMinAppVersion"));
  using Tidekit::IOUtility::EncryptedPrefs;
  EncryptedPrefs::SaveEncryptedInt("StageNumber", 12);
  const std::string consentBefore = EncryptedPrefs::LoadEncryptedString("consent");
  ASSERT_FALSE(consentBefore.empty());
  EncryptedPrefs::DeleteExceptSettings();
  EXPECT_EQ(EncryptedPrefs::LoadEncryptedString("consent"), consentBefore);
  const char* records[] = {"UserData", "consent", "AdData", "AnalyticsManagerEventLog"};
  EXPECT_EQ(EncryptedPrefs::LoadEncryptedInt("StageNumber", 0), 0);
  for (const char* key : records) EXPECT_TRUE(Tidekit::Records::HasRecord(key)) << key;
}

TEST_F(RuntimeInitializerOrderTest, SuspendAndResumeReachEveryListener) {
  auto notifications = std::make_shared<PendingNotifications>();
  ServiceSlot<Tidekit::Platform::ILocalNotificationService>::Install(notifications);
  Start();
  auto& ads = Tidekit::Ads::AdManager::Instance();
  ads.set_SkipsAppOpenAdsOnce(true);  // as when the player left for the store page
  auto& app = sdk->engine().application();

  app.Suspend();
  EXPECT_FALSE(notifications->pending.empty());
  const double away = 86400 + 60;  // the next day
  sdk->clock().Advance(away);
  app.Resume(away);
  sdk->Step(2);
  EXPECT_TRUE(notifications->pending.empty());
  EXPECT_FALSE(ads.SkipsAppOpenAdsOnce());                           // the ad manager's resume ran
  EXPECT_EQ(sdk->log().CountContaining("daily_activation_001"), 1);  // the user record's daily check
}

}  // namespace
