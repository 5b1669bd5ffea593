// A fetched remote configuration, from the document (the input, served as
// a local file) to what the game does with it at the start of a stage: the
// service fetches and activates it, the game master reads its ad-rule keys
// through the remote config manager and builds the "GameOver" rule, the
// re-engagement manager reads "reengagement" and the forced-update check
// compares "forced_min_app_version". Any document: no crash; a document
// that is not a JSON object is refused and changes nothing.
#include "fuzz/AdRuleFuzz.h"
#include "fuzz/RemoteConfigFuzz.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/services/ReengagementRemoteConfig.h"
#include "sdk/services/StoreManager.h"

using Tidekit::Desktop::RemoteConfigDesktopService;
using Tidekit::RemoteConfig::RemoteConfigManager;

namespace {

/// The game master's ad-rule keys, read as it reads them.
void ApplyToGameMaster(RemoteConfigManager& rc, Velmora::GameMaster& gm) {
  gm.IntervalFromLastInterstitialAdSeconds =
      rc.GetFloat("interval_from_last_interstitial_ad_seconds", gm.IntervalFromLastInterstitialAdSeconds);
  gm.IntervalFromInstallSeconds = rc.GetFloat("interval_from_install_seconds", gm.IntervalFromInstallSeconds);
  gm.IntervalFromOpenSeconds = rc.GetFloat("interval_from_open_seconds", gm.IntervalFromOpenSeconds);
  gm.IntervalFromRewardAdSeconds = rc.GetFloat("interval_from_reward_ad_seconds", gm.IntervalFromRewardAdSeconds);
  gm.CountFromLastInterstitialAd = rc.GetInt("count_from_last_interstitial_ad", gm.CountFromLastInterstitialAd);
  gm.UseRewardGetTool = rc.GetBool("use_reward_get_tool", gm.UseRewardGetTool);
  gm.UsePreAdsDialog = rc.GetBool("use_pre_ads_dialog", gm.UsePreAdsDialog);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::NextInput();
  fuzzsupport::AdRuleScene& scene = fuzzsupport::AdRule();
  const std::string documentPath = fuzzsupport::ScratchDir() + "/fetched-document.json";
  fuzzsupport::WriteBytes(documentPath, fuzzsupport::Text(data, size));

  auto service = std::make_shared<RemoteConfigDesktopService>(RemoteConfigDesktopService::Options{documentPath, "", 10},
                                                              fuzzsupport::RemoteConfigClock(), nullptr);
  const bool fetched = fuzzsupport::FetchAndActivate(*service);
  auto j = nlohmann::json::parse(fuzzsupport::Text(data, size), nullptr, false);
  fuzzsupport::Require(fetched == (!j.is_discarded() && j.is_object()),
                       fetched ? "a document that is not a JSON object was fetched" : "a JSON object was refused");
  if (!fetched) {
    fuzzsupport::Require(service->Keys().empty(), "a refused document left values");
    return 0;
  }
  fuzzsupport::ReadEveryValue(*service);
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IRemoteConfigService>::Install(service);

  RemoteConfigManager& rc = RemoteConfigManager::Instance();
  ApplyToGameMaster(rc, *scene.master);
  fuzzsupport::CheckGameOverRule();
  (void)rc.GetLong("count_from_last_interstitial_ad", 0);
  (void)rc.GetDouble("interval_from_open_seconds", 0);
  auto reengagement = rc.GetJson<Tidekit::Notifications::ReengagementRemoteConfig>(
      "reengagement", Tidekit::Notifications::ReengagementRemoteConfig{});
  (void)reengagement.GetValidNotifications(engine::DateTime::FromCivil(2026, 3, 14, 21, 30, 0));
  (void)Tidekit::Store::StoreManager::IsOlderThan("1.0.0", rc.GetString("forced_min_app_version", "1.0"));

  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IRemoteConfigService>::Clear();
  return 0;
}
