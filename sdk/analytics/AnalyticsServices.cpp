/*
 * Holds the service settings and passes activation, the user id and ad revenue on to the Adjust,
 * Firebase and Facebook wrappers. Ad revenue arrives from AnalyticsManager and returns to it as an
 * ordinary paid-revenue event. The mediation type comes from a replaceable callback, guarded by
 * its own mutex.
 */
#include "sdk/analytics/AnalyticsServices.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/core/AdRevenue.h"
#include "sdk/analytics/AdjustAnalytics.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/FacebookAnalytics.h"
#include "sdk/analytics/FirebaseAnalytics.h"

namespace Tidekit::Analytics {

namespace {
std::mutex& ServicesSourceMutex() {
  static std::mutex m;
  return m;
}
std::function<Ads::AdMediationType()>& Source() {
  static std::function<Ads::AdMediationType()> source;
  return source;
}
}  // namespace

// A missing key keeps the field's current value, but a value of the wrong type makes json throw.
void from_json(const nlohmann::json& j, AnalyticsServices& s) {
  s.adjustAppToken = j.value("adjustAppToken", s.adjustAppToken);
  s.userId = j.value("userId", s.userId);
  s.demoAdjustAppToken = j.value("demoAdjustAppToken", s.demoAdjustAppToken);
  s.demoBundleId = j.value("demoBundleId", s.demoBundleId);
}

void AnalyticsServices::ActivateAdjust(bool active) { AdjustAnalytics::Instance().Activate(active, adjustAppToken); }
void AnalyticsServices::ActivateFirebaseAnalytics(bool active) { FirebaseAnalytics::Instance().Activate(active); }
void AnalyticsServices::ActivateFacebookAnalytics(bool active) { FacebookAnalytics::Instance().Activate(active); }

bool AnalyticsServices::IsActivated() const {
  return AdjustAnalytics::Instance().IsActivated() && FirebaseAnalytics::Instance().IsActive() &&
         FacebookAnalytics::Instance().IsActive();
}

void AnalyticsServices::SetUserId(const std::string& value) {
  userId = value;
  FirebaseAnalytics::Instance().SetUserId(value);
}

void AnalyticsServices::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
  AdjustAnalytics::Instance().SendAdRevenueEvent(revenue);
  FirebaseAnalytics::Instance().SendAdRevenueEvent(revenue);
  // AnalyticsManager calls this while holding its lock, so this nested call into it on the same
  // thread relies on that mutex being recursive.
  AnalyticsManager::Instance().SendEvent(DefaultEventKeys::PaidAdRevenue(), revenue.Revenue(), revenue.CurrencyCode(),
                                         Ads::ToString(revenue.AdType()), revenue.AdNetwork());
  engine::Log::Info("AnalyticsServices.SendAdRevenueEvent");
}

bool AnalyticsServices::IsDemoBundleId() const {
  auto* e = engine::Engine::CurrentOrNull();
  if (!e || demoBundleId.empty()) return false;
  const std::string& id = e->application().identifier;
  // The added dot limits the match to whole segments: "com.demo" accepts "com.demo" and
  // "com.demo.beta" but not "com.demonstration".
  return id == demoBundleId || id.starts_with(demoBundleId + ".");
}

// The demo app passes before the token is looked at, so it may use the demo token that is refused
// for other apps.
bool AnalyticsServices::IsValid() const {
  if (IsDemoBundleId()) return true;
  if (adjustAppToken.empty()) {
    engine::Log::Error("AnalyticsServices.AdjustAppToken must not to be empty in Release Build.");
    return false;
  }
  if (adjustAppToken == demoAdjustAppToken) {
    engine::Log::Error("AnalyticsServices.AdjustAppToken must not to be same as Demo's in Release Build.");
    return false;
  }
  return true;
}

Ads::AdMediationType AnalyticsServices::MediationType() {
  std::function<Ads::AdMediationType()> source;
  {
    // Only the copy is made under the lock. The callback runs after release, so it may call
    // SetMediationTypeSource itself without deadlocking.
    std::lock_guard lock(ServicesSourceMutex());
    source = Source();
  }
  return source ? source() : Ads::AdMediationType::ApplovinMax;
}

void AnalyticsServices::SetMediationTypeSource(std::function<Ads::AdMediationType()> source) {
  std::lock_guard lock(ServicesSourceMutex());
  Source() = std::move(source);
}

}  // namespace Tidekit::Analytics
