// The ad manager's settings as assets/Settings/AdManager.json gives them.
// Every field is optional; a spoiled one keeps its default with a warning
// (JsonFields), so one bad value never costs the rest of the settings.
#include <nlohmann/json.hpp>

#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdMediationRecords.h"
#include "sdk/ads/ApplovinAdMediation.h"
#include "sdk/core/JsonFields.h"

namespace Tidekit::Ads {
namespace {

// Reads into the record in place. When Object gives null, the record keeps the ids it already has.
void ReadMediationRecord(const JsonFields::Reader& read, const char* name, AdMediation& record) {
  if (const nlohmann::json* ids = read.Object(name)) ReadAdUnitIds(*ids, record);
}

// The nested reader is labelled with the full path, for example AdManager.amazonAdIdsForIos, so
// that the two platforms' entries can be told apart. Unlike the mediation records, these ids are
// taken as written, without trimming.
void ReadAmazonAdIds(const JsonFields::Reader& read, const char* name, AmazonAdIds& ids) {
  const nlohmann::json* object = read.Object(name);
  if (!object) return;
  JsonFields::Reader field(*object, std::string("AdManager.") + name);
  field("AppId", ids.AppId);
  field("BannerId", ids.BannerId);
  field("TabletBannerId", ids.TabletBannerId);
  field("InterstitialId", ids.InterstitialId);
  field("RewardedId", ids.RewardedId);
}

// Without the object the color stays as it was. With it, the reset comes before the channels are
// read, so {"a": 0} gives white with alpha 0 and not the earlier default with alpha 0.
void ReadBannerBackgroundColor(const JsonFields::Reader& read, AdColor& color) {
  const nlohmann::json* object = read.Object("bannerBackgroundColor");
  if (!object) return;
  JsonFields::Reader channel(*object, "AdManager.bannerBackgroundColor");
  // A channel left out is opaque white's, whatever the default was.
  color = AdColor{};
  channel("r", color.r);
  channel("g", color.g);
  channel("b", color.b);
  channel("a", color.a);
}

// The eight record pointers are dereferenced here, so each must already point at a record. Both
// platforms' ids are read on whatever device this runs; ChooseMediation later picks one record by
// platform and type.
void ReadMediationChoice(const JsonFields::Reader& read, AdManager& m) {
  // These strings are the spellings the settings file uses, so they must stay as they are even if
  // an enumerator is renamed.
  read.Enum("mediationType", m.mediationType,
            {{"Dummy", AdMediationType::Dummy},
             {"MopubWaterfall", AdMediationType::MopubWaterfall},
             {"ApplovinMax", AdMediationType::ApplovinMax},
             {"IronsourceLevelplay", AdMediationType::IronsourceLevelplay},
             {"AdmobOpenbidding", AdMediationType::AdmobOpenbidding}});
  ReadMediationRecord(read, "mopubAdIdsForAndroid", *m.mopubAdIdsForAndroid);
  ReadMediationRecord(read, "mopubAdIdsForIos", *m.mopubAdIdsForIos);
  ReadMediationRecord(read, "maxAdIdsForAndroid", *m.maxAdIdsForAndroid);
  ReadMediationRecord(read, "maxAdIdsForIos", *m.maxAdIdsForIos);
  ReadMediationRecord(read, "ironsourceAdIdsForAndroid", *m.ironsourceAdIdsForAndroid);
  ReadMediationRecord(read, "ironsourceAdIdsForIos", *m.ironsourceAdIdsForIos);
  ReadMediationRecord(read, "admobAdIdsForAndroid", *m.admobAdIdsForAndroid);
  ReadMediationRecord(read, "admobAdIdsForIos", *m.admobAdIdsForIos);
  // Counts only in development builds. MediationTestAds swaps in the test units, LocalDummy takes
  // the dummy screen, and SameAsRelease goes by the configured ids unless mediationType is Dummy.
  read.Enum("modeInDevelopmentBuild", m.modeInDevelopmentBuild,
            {{"MediationTestAds", AdMode::MediationTestAds},
             {"SameAsRelease", AdMode::SameAsRelease},
             {"LocalDummy", AdMode::LocalDummy}});
  read("dummyAdsTemplate", m.dummyAdsTemplate);
  read("initsMainMediationSdkInDummyAdMediation", m.initsMainMediationSdkInDummyAdMediation);
  read("AppLovinSdkKey", m.AppLovinSdkKey);
  read("UsesApplovinConsentFlow", m.UsesApplovinConsentFlow);
}

// showsBannerOnOpen has an effect at start-up only together with usesBanner, which InitAdUnits
// tests first.
void ReadBannerSettings(const JsonFields::Reader& read, AdManager& m) {
  read("usesBanner", m.usesBanner);
  read("showsBannerOnOpen", m.showsBannerOnOpen);
  read.Enum("bannerPosition", m.bannerPosition,
            {{"TopLeft", AdPosition::TopLeft},
             {"TopCenter", AdPosition::TopCenter},
             {"TopRight", AdPosition::TopRight},
             {"Centered", AdPosition::Centered},
             {"BottomLeft", AdPosition::BottomLeft},
             {"BottomCenter", AdPosition::BottomCenter},
             {"BottomRight", AdPosition::BottomRight}});
  read("bannerBackgroundTemplate", m.bannerBackgroundTemplate);
  ReadBannerBackgroundColor(read, m.bannerBackgroundColor);
}

// The first load turn comes after intervalInitialAdLoadCorutine and later ones follow at
// intervalAdLoadCorutine: with 2 and 5 seconds, at about 2, 7 and 12. A priority is handed over
// when a load is queued, so changing it doesn't reorder loads already waiting.
void ReadLoadSettings(const JsonFields::Reader& read, AdManager& m) {
  read("intervalToRerequest", m.intervalToRerequest);
  read("intervalToRerequestForFailed", m.intervalToRerequestForFailed);
  read("intervalInitialAdLoadCorutine", m.intervalInitialAdLoadCorutine);
  read("intervalAdLoadCorutine", m.intervalAdLoadCorutine);
  read("loadPriorityBanner", m.loadPriorityBanner);
  read("loadPriorityInterstitial", m.loadPriorityInterstitial);
  read("loadPriorityReward", m.loadPriorityReward);
  read("loadPriorityAppOpen", m.loadPriorityAppOpen);
}

}  // namespace

// nlohmann's json finds this by argument-dependent lookup, so it has to stay in AdManager's
// namespace. It writes into an existing manager, and each helper fills fields of its own, so their
// order is free. It must run before Init for setsDefaultConditions and the first load interval to
// count.
void from_json(const nlohmann::json& j, AdManager& m) {
  const JsonFields::Reader read(j, "AdManager");
  read("isAvailable", m.isAvailable);
  read("setsDefaultConditions", m.setsDefaultConditions);
  ReadMediationChoice(read, m);
  ReadLoadSettings(read, m);
  ReadBannerSettings(read, m);
  read("usesInterstitial", m.usesInterstitial);
  read("usesRewardBasedVideo", m.usesRewardBasedVideo);
  read("usesAppOpenAds", m.usesAppOpenAds);
  read("showsAppOpenAds", m.showsAppOpenAds_);
  read("admobAppOpenAdIdForAndroid", m.admobAppOpenAdIdForAndroid);
  read("admobAppOpenAdIdForIos", m.admobAppOpenAdIdForIos);
  read("preAdsDialogTemplate", m.preAdsDialogTemplate);
  read("thresholdsForInterstitialImpressionEvent", m.thresholdsForInterstitialImpressionEvent);
  read("admobAppIdForAndroid", m.admobAppIdForAndroid);
  read("admobAppIdForIos", m.admobAppIdForIos);
  ReadAmazonAdIds(read, "amazonAdIdsForAndroid", m.amazonAdIdsForAndroid);
  ReadAmazonAdIds(read, "amazonAdIdsForIos", m.amazonAdIdsForIos);
  read("showsDebugLog", m.showsDebugLog);
}

}  // namespace Tidekit::Ads
