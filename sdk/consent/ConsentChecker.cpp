/*
 * Answers consent questions per ad SDK from integers kept in the preferences. ShouldShowIndicator
 * combines a checker's sensitivity and consent, and the AppLovin checker fills in its sensitivity
 * during Init, when the mediation reports the user's geography. Until that report has been stored
 * once, AppLovin counts as undecided.
 */
#include "sdk/consent/ConsentChecker.h"

#include <memory>

#include "engine/app/PlayerPrefs.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/ComponentExtensions.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/IMaxSdk.h"
#include "sdk/services/ApplicationStatusDetector.h"

namespace Tidekit::Consent {
namespace {

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

// Stored 3 and numbers outside the enum both become Unknown, so a damaged preference reads as a
// question still open.
ConsentChecker::Status StatusFrom(int value) {
  switch (value) {
    case 0: return ConsentChecker::Status::Insensitive;
    case 1: return ConsentChecker::Status::Consented;
    case 2: return ConsentChecker::Status::Denied;
    case 4: return ConsentChecker::Status::Failed;
    default: return ConsentChecker::Status::Unknown;
  }
}

// Only the sign counts; 0, the default for a missing key, gives Undefined.
Ternary TernaryFrom(int value) { return value > 0 ? Ternary::True : value < 0 ? Ternary::False : Ternary::Undefined; }

}  // namespace

bool ConsentChecker::ShouldShowIndicator() const {
  const Ternary sensitivity = GetSensitivity();
  if (sensitivity == Ternary::Undefined) return true;
  if (sensitivity != Ternary::True) return false;
  const Status consent = GetConsent();
  // Failed counts as settled here, like Consented and Insensitive. With sensitivity 1 and no
  // stored consent, the status is Unknown and the result is true.
  return consent == Status::Denied || consent == Status::Unknown;
}

// --- AppLovin ---------------------------------------------------------------------

ApplovinConsentChecker& ApplovinConsentChecker::Instance() {
  static ApplovinConsentChecker instance;
  return instance;
}

Ternary ApplovinConsentChecker::GetSensitivity() const { return TernaryFrom(Prefs().GetInt(SensitivityKey, 0)); }

ConsentChecker::Status ApplovinConsentChecker::GetConsent() const {
  return StatusFrom(Prefs().GetInt(ConsentKey, static_cast<int>(Status::Unknown)));
}

void ApplovinConsentChecker::SetConsentedAll() {
  // Without an SDK the choice is still stored below, but nobody passes it on later from here.
  if (auto sdk = Platform::AdSdkRegistry::MaxSdk()) {
    sdk->SetHasUserConsent(true);
    sdk->SetDoNotSell(false);
  }
  Prefs().SetInt(ConsentKey, static_cast<int>(Status::Consented));
  Prefs().Save();
}

void ApplovinConsentChecker::Reset() {
  Prefs().DeleteKey(ConsentKey);
  Prefs().DeleteKey(SensitivityKey);
  Prefs().Save();
}

void ApplovinConsentChecker::Init(float timeoutSeconds, std::function<void(bool)> inited) {
  // Shared by the timer and the mediation callback, so whichever comes first answers and the other
  // is ignored.
  auto answered = std::make_shared<bool>(false);
  auto answer = [answered, inited](bool success) {
    if (*answered) return;
    *answered = true;
    if (inited) inited(success);
  };
  // Without a status detector there is no timeout, and the answer depends on the ad manager alone.
  if (auto* host = ApplicationStatusDetector::Instance())
    ComponentExtensions::DoAfterSecondsRealtime(*host, timeoutSeconds, [answer] { answer(false); });
  // The ad manager hands the start's outcome over on the main thread.
  Ads::AdManager::Instance().InitAdMediation([answer](bool success) {
    if (auto sdk = Platform::AdSdkRegistry::MaxSdk()) {
      using Geography = Platform::MaxSdkConfiguration::ConsentFlowUserGeography;
      // Recorded before answering, so `inited` can already read the sensitivity. A report that
      // arrives after the timeout still updates it, and any other geography leaves the stored
      // value alone.
      const int geography = sdk->GetSdkConfiguration().consentFlowUserGeography;
      if (geography == static_cast<int>(Geography::Gdpr)) Prefs().SetInt(SensitivityKey, 1);
      if (geography == static_cast<int>(Geography::Other)) Prefs().SetInt(SensitivityKey, -1);
    }
    answer(success);
  });
}

// --- ironSource and MoPub ------------------------------------------------------------

IronsourceConsentChecker& IronsourceConsentChecker::Instance() {
  static IronsourceConsentChecker instance;
  return instance;
}

// Has no effect on ShouldShowIndicator, because the inherited sensitivity is False and settles
// that check first.
ConsentChecker::Status IronsourceConsentChecker::GetConsent() const {
  return StatusFrom(Prefs().GetInt(ConsentKey, static_cast<int>(Status::Unknown)));
}

void IronsourceConsentChecker::SetConsentedAll() {
  Prefs().SetInt(ConsentKey, static_cast<int>(Status::Consented));
  Prefs().Save();
}

void IronsourceConsentChecker::Reset() {
  Prefs().DeleteKey(ConsentKey);
  Prefs().Save();
}

MopubConsentChecker& MopubConsentChecker::Instance() {
  static MopubConsentChecker instance;
  return instance;
}

}  // namespace Tidekit::Consent
