// The ad settings and the show conditions. The input before its first NUL
// byte is Settings/AdManager (read as the start-up reads it: a broken file
// gives the defaults with an error); the rest is the game master's ad-rule
// fields as JSON ({"IntervalFromInstallSeconds": 60, ...}, any numbers),
// from which the game builds the interstitial rule of "GameOver" and asks
// the ad manager whether it may show. No crash for any input.
#include "fuzz/AdRuleFuzz.h"
#include "sdk/ads/conditions/ConditionFactory.h"

using Tidekit::Ads::AdManager;

namespace {

void ReadAdManagerSettings(const std::string& text) {
  engine::Resources& resources = fuzzsupport::Host().engine().resources();
  resources.SetOverride("Settings/AdManager", text);
  std::unique_ptr<AdManager> settings = AdManager::LoadFromResources();
  resources.ClearOverrides();
  if (!settings) return;
  for (const Tidekit::TimeSpanSetting* span :
       {&settings->intervalToRerequest, &settings->intervalToRerequestForFailed,
        &settings->intervalInitialAdLoadCorutine, &settings->intervalAdLoadCorutine}) {
    (void)span->TotalSeconds();
    (void)span->ToString();
  }
}

/// A field the JSON gives as a number, as the settings and the remote
/// values set it (a float field takes any number, an int field an integer).
void SetRuleFields(Velmora::GameMaster& gm, const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return;
  auto number = [&](const char* key, float& field) {
    if (auto it = j.find(key); it != j.end() && it->is_number()) field = it->get<float>();
  };
  number("IntervalFromLastInterstitialAdSeconds", gm.IntervalFromLastInterstitialAdSeconds);
  number("IntervalFromInstallSeconds", gm.IntervalFromInstallSeconds);
  number("IntervalFromOpenSeconds", gm.IntervalFromOpenSeconds);
  number("IntervalFromRewardAdSeconds", gm.IntervalFromRewardAdSeconds);
  if (auto it = j.find("CountFromLastInterstitialAd"); it != j.end() && it->is_number_integer())
    gm.CountFromLastInterstitialAd = it->get<int>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::NextInput();
  const std::string_view text = fuzzsupport::Text(data, size);
  const size_t cut = text.find('\0');
  ReadAdManagerSettings(std::string(text.substr(0, cut)));

  Velmora::GameMaster& gm = *fuzzsupport::AdRule().master;
  // Each input starts from the component's defaults.
  static const float defaults[] = {gm.IntervalFromLastInterstitialAdSeconds, gm.IntervalFromInstallSeconds,
                                   gm.IntervalFromOpenSeconds, gm.IntervalFromRewardAdSeconds};
  static const int defaultCount = gm.CountFromLastInterstitialAd;
  gm.IntervalFromLastInterstitialAdSeconds = defaults[0];
  gm.IntervalFromInstallSeconds = defaults[1];
  gm.IntervalFromOpenSeconds = defaults[2];
  gm.IntervalFromRewardAdSeconds = defaults[3];
  gm.CountFromLastInterstitialAd = defaultCount;
  SetRuleFields(gm, cut == std::string_view::npos ? std::string() : std::string(text.substr(cut + 1)));
  fuzzsupport::CheckGameOverRule();
  return 0;
}
