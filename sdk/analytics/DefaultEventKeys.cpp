/*
 * Builds the typed keys that pair an event name with its ordered parameter names, and works out
 * the names that depend on an item, a score or a count. Fixed keys are function-local statics
 * handed out by reference, while the Create factories fill a "{0}" template through Replace0 and
 * return a new key by value on every call. Milestones go another way: a threshold list supplies
 * the counts and FormatMilestone turns one count into an event name. Names in a key line up by
 * position with its template types, so both must be changed together.
 */
#include "sdk/analytics/DefaultEventKeys.h"

#include <cctype>
#include <cstdio>

namespace Tidekit::Analytics {

namespace {

// Lower-cases a copy byte by byte. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which bytes of non-ASCII text can be where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Puts the value in place of each "{0}" in the format; a format without the placeholder comes back
// unchanged. "{0:000}" does not match, since the brace must close right after the zero.
std::string Replace0(std::string_view format, std::string_view value) {
  std::string out(format);
  // The search resumes after the inserted text, so a value that itself contains "{0}" is not
  // expanded again and cannot loop forever. With "{0}_get" and "coin", the match is at 0, the text
  // becomes "coin_get" and the next search starts at 4.
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
    out.replace(at, 3, value);
  return out;
}

}  // namespace

// The pattern of the fixed keys below: the static is built on the first call, which C++ makes safe
// between threads, and the returned reference stays good until the program's statics are
// destroyed.
const EventKey<std::string>& DefaultEventKeys::RegisterInstallerKey() {
  static const EventKey<std::string> key{"register_installer", "installer_package_name"};
  return key;
}

const EventKey<>& DefaultEventKeys::BeginTutorialKey() {
  static const EventKey<> key{"tutorial_begin"};
  return key;
}

const EventKey<bool>& DefaultEventKeys::CompleteTutorialKey() {
  static const EventKey<bool> key{"tutorial_complete", "success"};
  return key;
}

// The two int32_t values are the first and third parameters, score and continue_count, with the
// group's name between them. Swapping the two numbers would still compile.
const EventKey<int32_t, std::string, int32_t>& DefaultEventKeys::PostScoreKey() {
  static const EventKey<int32_t, std::string, int32_t> key{"post_score", "score", "score_group", "continue_count"};
  return key;
}

const EventKey<int32_t>& DefaultEventKeys::PostBestScoreKey() {
  static const EventKey<int32_t> key{"post_best_score", "score"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::UnlockAchievementKey() {
  static const EventKey<std::string> key{"unlock_achievement", "achievement_id"};
  return key;
}

// Sends the same event name as UnlockAchievementKey but with the group in front, so achievement_id
// is the second value here and the first one there.
const EventKey<std::string, std::string>& DefaultEventKeys::UnlockGroupAchievementKey() {
  static const EventKey<std::string, std::string> key{"unlock_achievement", "achievement_group", "achievement_id"};
  return key;
}

const EventKey<int32_t>& DefaultEventKeys::PostRateScoreKey() {
  static const EventKey<int32_t> key{"post_rate_score", "score"};
  return key;
}

const EventKey<>& DefaultEventKeys::FailToShowRateDialogKey() {
  static const EventKey<> key{"fail_to_show_rate_dialog"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::StartStageKey() {
  static const EventKey<std::string> key{"stage_start", "level_name"};
  return key;
}

const EventKey<std::string, bool>& DefaultEventKeys::EndStageKey() {
  static const EventKey<std::string, bool> key{"stage_end", "level_name", "success"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::FirstStartStageKey() {
  static const EventKey<std::string> key{"stage_first_start", "level_name"};
  return key;
}

const EventKey<std::string, int32_t>& DefaultEventKeys::FirstClearStageKey() {
  static const EventKey<std::string, int32_t> key{"stage_first_end", "level_name", "failure_count"};
  return key;
}

const EventKey<>& DefaultEventKeys::StartPlaythroughKey() {
  static const EventKey<> key{"playthrough_start"};
  return key;
}

// Shares the name "post_score" with PostScoreKey, yet has level_name first and a 64-bit score.
// Whoever reads that event must expect both parameter sets.
const EventKey<std::string, int64_t, int32_t>& DefaultEventKeys::PostStageScoreKey() {
  static const EventKey<std::string, int64_t, int32_t> key{"post_score", "level_name", "score", "continue_count"};
  return key;
}

const EventKey<>& DefaultEventKeys::AdImpression5TimesKey() {
  static const EventKey<> key{"ad_impression_5_times"};
  return key;
}

const EventKey<>& DefaultEventKeys::Play10TimesKey() {
  static const EventKey<> key{"play_10_times"};
  return key;
}

const EventKey<double, std::string, std::string, std::string>& DefaultEventKeys::PaidAdRevenue() {
  static const EventKey<double, std::string, std::string, std::string> key{"ad_revenue_paid", "value", "currency",
                                                                           "ad_type", "ad_network"};
  return key;
}

// "invalid_revenue" appears twice on purpose of the layout: first as the event name, then as the
// name of the double parameter. Dropping one would shift the remaining names against the types.
const EventKey<double, std::string, std::string>& DefaultEventKeys::InvalidRevenueKey() {
  static const EventKey<double, std::string, std::string> key{"invalid_revenue", "invalid_revenue", "currency",
                                                              "reason"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::ShowBannerKey() {
  static const EventKey<std::string> key{"ad_banner_show", "ad_key"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::ClickBannerKey() {
  static const EventKey<std::string> key{"ad_banner_click", "ad_key"};
  return key;
}

const EventKey<>& DefaultEventKeys::StartToLoadInterstitialAdKey() {
  static const EventKey<> key{"ad_interstitial_starttoload"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::FailToLoadInterstitialAdKey() {
  static const EventKey<std::string> key{"ad_interstitial_failtoload", "reason"};
  return key;
}

// The value is an ad_key, while the failure keys around it carry a reason. Both kinds have the
// type EventKey<std::string>, so the compiler does not notice if one is used for the other.
const EventKey<std::string>& DefaultEventKeys::StartInterstitialAdKey() {
  static const EventKey<std::string> key{"ad_interstitial_start", "ad_key"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::FailToPlayInterstitialAdKey() {
  static const EventKey<std::string> key{"ad_interstitial_failtoplay", "reason"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::ClickInterstitialAdKey() {
  static const EventKey<std::string> key{"ad_interstitial_click", "ad_key"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::EndInterstitialAdKey() {
  static const EventKey<std::string> key{"ad_interstitial_end", "ad_key"};
  return key;
}

const EventKey<int32_t>& DefaultEventKeys::CountInterstitialAdKey() {
  static const EventKey<int32_t> key{"ad_interstitial_count", "interstitial_count"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::NotLoadedInterstitialAdKey() {
  static const EventKey<std::string> key{"ad_interstitial_notloaded", "ad_key"};
  return key;
}

const EventKey<>& DefaultEventKeys::StartToLoadRewardAdKey() {
  static const EventKey<> key{"ad_reward_starttoload"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::FailToLoadRewardAdKey() {
  static const EventKey<std::string> key{"ad_reward_failtoload", "reason"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::StartRewardAdKey() {
  static const EventKey<std::string> key{"ad_reward_start", "ad_key"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::FailToPlayRewardAdKey() {
  static const EventKey<std::string> key{"ad_reward_failtoplay", "reason"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::ClickRewardAdKey() {
  static const EventKey<std::string> key{"ad_reward_click", "ad_key"};
  return key;
}

// The bool is sent as ad_watch_all, after the ad_key; EndInterstitialAdKey has no such flag.
const EventKey<std::string, bool>& DefaultEventKeys::EndRewardAdKey() {
  static const EventKey<std::string, bool> key{"ad_reward_end", "ad_key", "ad_watch_all"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::StartAppOpenAdKey() {
  static const EventKey<std::string> key{"ad_appopen_start", "ad_key"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::EndAppOpenAdKey() {
  static const EventKey<std::string> key{"ad_appopen_end", "ad_key"};
  return key;
}

const EventKey<int32_t>& DefaultEventKeys::CountRewardAdKey() {
  static const EventKey<int32_t> key{"ad_reward_count", "reward_count"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::NotLoadedRewardAdKey() {
  static const EventKey<std::string> key{"ad_reward_notloaded", "ad_key"};
  return key;
}

const EventKey<std::string, std::string>& DefaultEventKeys::StartCrossPromotionAdKey() {
  static const EventKey<std::string, std::string> key{"ad_crosspromotion_start", "app_identifier", "ad_file_name"};
  return key;
}

const EventKey<std::string, std::string>& DefaultEventKeys::ClickCrossPromotionAdKey() {
  static const EventKey<std::string, std::string> key{"ad_crosspromotion_click", "app_identifier", "ad_file_name"};
  return key;
}

const EventKey<double>& DefaultEventKeys::IntervalFromLastInterstitialKey() {
  static const EventKey<double> key{"interval_from_last_interstitial", "interval"};
  return key;
}

const EventKey<double>& DefaultEventKeys::IntervalBetweenEndOfInterstitialKey() {
  static const EventKey<double> key{"interval_between_end_of_interstitial", "interval"};
  return key;
}

const EventKey<std::string, int32_t>& DefaultEventKeys::GetSkinKey() {
  static const EventKey<std::string, int32_t> key{"skin_get", "skin_id", "quantity"};
  return key;
}

const EventKey<std::string>& DefaultEventKeys::ChangeSkinKey() {
  static const EventKey<std::string> key{"skin_change", "skin_id"};
  return key;
}

const EventKey<int32_t, std::string>& DefaultEventKeys::ConversionValueEventKey() {
  static const EventKey<int32_t, std::string> key{"conversion_value", "value", "type"};
  return key;
}

// The score name is lower-cased before it goes into the template, so "Combo" and "combo" both give
// "post_ext_combo".
EventKey<int32_t> DefaultEventKeys::CreateExtKey(std::string_view key) {
  return EventKey<int32_t>(Replace0(EventName::PostExtFormat, Lower(key)), "value");
}

// Lower-cases like CreateExtKey, and the suffix follows the inserted name: "Combo" gives
// "post_ext_combo_best".
EventKey<int32_t> DefaultEventKeys::CreateExtBestKey(std::string_view key) {
  return EventKey<int32_t>(Replace0(EventName::PostExtBestFormat, Lower(key)), "value");
}

// The item type fills both the event name and the id parameter's name: "coin" gives "coin_get"
// with "coin_id" and "quantity". Unlike the score factories it keeps the case as passed, so "Coin"
// and "coin" go into the templates as different names.
EventKey<std::string, int32_t> DefaultEventKeys::CreateGetAnyItemEventKey(std::string_view inGameItemType) {
  return EventKey<std::string, int32_t>(Replace0(EventName::GetAnyItemFormat, inGameItemType),
                                        Replace0(ParameterName::AnyItemIdFormat, inGameItemType), "quantity");
}

// Uses the same id template as CreateGetAnyItemEventKey, so gaining and spending one item type
// share a parameter name such as "coin_id".
EventKey<std::string, int32_t> DefaultEventKeys::CreateConsumeAnyItemEventKey(std::string_view inGameItemType) {
  return EventKey<std::string, int32_t>(Replace0(EventName::ConsumeAnyItemFormat, inGameItemType),
                                        Replace0(ParameterName::AnyItemIdFormat, inGameItemType), "quantity");
}

const std::vector<int>& DefaultEventKeys::ThresholdsForDaliyActivationEvent() {
  static const std::vector<int> thresholds{1, 2, 3, 4, 5, 6, 7};
  return thresholds;
}

// Ascending, with widening gaps. A count of 70 gives "interstitial_impression_070" through
// FormatMilestone.
const std::vector<int>& DefaultEventKeys::ThresholdsForInterstitialImpressionEvent() {
  static const std::vector<int> thresholds{1, 3, 5, 7, 10, 30, 50, 70};
  return thresholds;
}

// 100 already fills the three digits, so its name is "stage_clear_100", while 5 gives
// "stage_clear_005".
const std::vector<int>& DefaultEventKeys::ThresholdsForStageClearEvent() {
  static const std::vector<int> thresholds{1, 5, 10, 20, 50, 100};
  return thresholds;
}

// Pads with zeros to three digits but does not cut longer counts: 7 gives "007" and 1000 gives
// "1000". Sixteen chars hold any 32-bit int with its sign and terminator.
std::string DefaultEventKeys::FormatMilestone(std::string_view format, int count) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", count);
  std::string out(format);
  // Replaces only the first placeholder; 7 is the length of "{0:000}". A format without it is
  // returned as it stands, with no count in it.
  if (size_t at = out.find("{0:000}"); at != std::string::npos) out.replace(at, 7, digits);
  return out;
}

}  // namespace Tidekit::Analytics
