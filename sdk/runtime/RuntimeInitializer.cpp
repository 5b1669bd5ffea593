#include "sdk/runtime/RuntimeInitializer.h"

#include <clocale>
#include <locale>
#include <memory>

#include "sdk/ads/AdManager.h"
#include "sdk/analytics/AdjustEventManager.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/consent/ConsentManager.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/records/UserDataManager.h"
#include "sdk/services/ApplicationStatusDetector.h"
#include "sdk/services/CrossPromotionAdManager.h"
#include "sdk/services/PlatformUtility.h"
#include "sdk/services/ReengagementNotificationManager.h"
#include "sdk/services/StoreManager.h"

namespace Tidekit {
namespace {

bool gHasRun = false;
std::function<void(std::string_view)> gObserver;

void RegisterInitializerReset() {
  static int key;
  ProcessStatics::Register(&key, [] {
    gHasRun = false;
    gObserver = nullptr;
    RuntimeInitializer::IsNewLogin = false;
  });
}

/// Every number and date formatted or parsed later uses invariant rules.
void UseInvariantCulture() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

void RunFrom(std::shared_ptr<const std::vector<StartupStep>> steps, size_t index);

void RunOne(const StartupStep& step) {
  bool applies = !step.applies || step.applies();
  if (!step.isGate) {
    if (!applies) return;
    if (gObserver) gObserver(step.name);
    step.run([] {});
    return;
  }
  auto follow = std::make_shared<const std::vector<StartupStep>>(step.then);
  if (!applies) {
    RunFrom(follow, 0);
    return;
  }
  if (gObserver) gObserver(step.name);
  // The follow-up runs once, however often the gate reports done.
  auto fired = std::make_shared<bool>(false);
  step.run([follow, fired] {
    if (*fired) return;
    *fired = true;
    RunFrom(follow, 0);
  });
}

void RunFrom(std::shared_ptr<const std::vector<StartupStep>> steps, size_t index) {
  for (size_t i = index; i < steps->size(); ++i) RunOne((*steps)[i]);
}

}  // namespace

// The start-up order. Each manager's step joins this table, in this order,
// when the manager lands:
//   1. invariant culture;
//   2. on the SDK's demo application identifier, the platform's strict
//      network checks (PlatformUtility::ActivateNativeDebugger);
//   3. UserDataManager.Init(); 4. AdjustEventManager.Init();
//   5. ConsentManager.Activate(done), whose done runs, when the AdManager
//      settings exist, AdManager.InitAdMediation(done2) with done2 running
//      AdManager.InitAdUnits(); then AnalyticsManager.Activate(true) and
//      StoreManager.CheckMinAppVersion() in either case;
//   6. ReengagementNotificationManager.Init() and CrossPromotionAdManager.Init()
//      when their settings exist;
//   7. IsNewLogin = UserDataManager.Login().
// Steps 6 and 7 run right after step 5 has been called, not after consent.
// The dispatcher is started before every manager, so that callbacks from
// the services' threads find the main thread known; so are the app-status
// detector (every suspend and resume reaches the SDK) and the dialog
// layer's page links.
const std::vector<StartupStep>& RuntimeInitializer::Steps() {
  static const std::vector<StartupStep> steps = {
      Step("InvariantCulture", UseInvariantCulture),
      Step("PlatformUtility.ActivateNativeDebugger", PlatformUtility::ActivateNativeDebugger,
           [] { return Analytics::AnalyticsServices::Instance().IsDemoBundleId(); }),
      Step("MainThreadActionContainer", MainThreadActionContainer::EnsureStarted),
      // Suspend and resume reach the SDK's listeners through the detector.
      Step("ApplicationStatusDetector", [] { (void)ApplicationStatusDetector::Instance(); }),
      // The dialogs' terms, privacy and store links (the consent dialog has them).
      Step("StoreManager.InstallDialogLinks", Store::StoreManager::InstallDialogLinks),
      Step("UserDataManager.Init", [] { (void)User::UserDataManager::Instance(); }),
      Step("AdjustEventManager.Init", [] { (void)Analytics::AdjustEventManager::Instance(); }),
      Gate("ConsentManager.Activate",
           [](StartupStep::Done done) { Consent::ConsentManager::Instance().Activate(std::move(done)); },
           {Gate(
               "AdManager.InitAdMediation",
               [](StartupStep::Done done) {
                 Ads::AdManager::Instance().InitAdMediation([done = std::move(done)](bool) {
                   Ads::AdManager::Instance().InitAdUnits();
                   done();
                 });
               },
               {Step("AnalyticsManager.Activate", [] { Analytics::AnalyticsManager::Instance().Activate(true); }),
                Step("StoreManager.CheckMinAppVersion", [] { Store::StoreManager::Instance().CheckMinAppVersion(); })},
               [] { return Ads::AdManager::Exists(); })}),
      Step(
          "ReengagementNotificationManager.Init",
          [] { (void)Notifications::ReengagementNotificationManager::Instance(); },
          [] { return Notifications::ReengagementNotificationManager::Exists(); }),
      Step(
          "CrossPromotionAdManager.Init", [] { (void)CrossPromotion::CrossPromotionAdManager::Instance(); },
          [] { return CrossPromotion::CrossPromotionAdManager::Exists(); }),
      Step("UserDataManager.Login", [] { IsNewLogin = User::UserDataManager::Instance().Login(); }),
  };
  return steps;
}

void RuntimeInitializer::InitializeBeforeSceneLoad() {
  RegisterInitializerReset();
  if (gHasRun) return;
  gHasRun = true;
  // Nothing the start-up sends reaches an analytics service before consent.
  Analytics::AnalyticsManager::HoldUntilActivated();
  Run(Steps());
}

bool RuntimeInitializer::HasRun() { return gHasRun; }

void RuntimeInitializer::SetStepObserver(std::function<void(std::string_view)> observer) {
  RegisterInitializerReset();
  gObserver = std::move(observer);
}

void RuntimeInitializer::Run(const std::vector<StartupStep>& steps) {
  for (const StartupStep& step : steps) RunOne(step);
}

StartupStep RuntimeInitializer::Step(std::string_view name, std::function<void()> run, std::function<bool()> applies) {
  StartupStep s;
  s.name = name;
  s.run = [run = std::move(run)](const StartupStep::Done&) { run(); };
  s.applies = std::move(applies);
  return s;
}

StartupStep RuntimeInitializer::Gate(std::string_view name, std::function<void(StartupStep::Done)> run,
                                     std::vector<StartupStep> then, std::function<bool()> applies) {
  StartupStep s;
  s.name = name;
  s.run = std::move(run);
  s.then = std::move(then);
  s.applies = std::move(applies);
  s.isGate = true;
  return s;
}

}  // namespace Tidekit
