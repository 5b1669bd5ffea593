/*
 * Offers callers one typed key per built-in event, so that the parameter types are part of each
 * accessor's return type. Fixed events come from accessors that return a shared reference; events
 * named after an item or score come from factories that return a key by value. Milestone events
 * have no key here: a caller takes a count from a threshold list and passes it with the matching
 * format constant to FormatMilestone. The nested structs hold the plain names and templates for
 * code that needs the text rather than a key.
 */
#pragma once
// DefaultEventKeys: the event keys the SDK itself sends (ads, revenue,
// attribution, stages, skins, tutorial, rating), the factories of the keys
// made per item or score name, the milestone thresholds, and the event,
// parameter and user-property names as constants. Each key is made on its
// first use and then kept.
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/EventKey.h"

namespace Tidekit::Analytics {

// Everything in it is static or a nested constant holder, so no instance is needed and the class
// itself has no per-object state.
class DefaultEventKeys {
 public:
  // Event names and name templates. The fixed names are written out again as literals where the
  // keys are built, so a rename must be made in both places; the "{0}" templates are read directly
  // by the factories.
  struct EventName {
    static constexpr std::string_view RegisterInstaller = "register_installer";
    static constexpr std::string_view TutorialBegin = "tutorial_begin";
    static constexpr std::string_view TutorialComplete = "tutorial_complete";
    // Serves two keys with different parameters, PostScoreKey and PostStageScoreKey.
    static constexpr std::string_view PostScore = "post_score";
    static constexpr std::string_view PostBestScore = "post_best_score";
    // Serves both the plain and the group achievement key; the group key adds the
    // achievement_group parameter.
    static constexpr std::string_view UnlockAchievement = "unlock_achievement";
    static constexpr std::string_view PostRateScore = "post_rate_score";
    static constexpr std::string_view FailToShowRateDialog = "fail_to_show_rate_dialog";
    static constexpr std::string_view StageStart = "stage_start";
    static constexpr std::string_view StageEnd = "stage_end";
    static constexpr std::string_view StageFirstStart = "stage_first_start";
    static constexpr std::string_view StageFirstEnd = "stage_first_end";
    static constexpr std::string_view PlaythroughStart = "playthrough_start";
    static constexpr std::string_view AdImpression5Times = "ad_impression_5_times";
    static constexpr std::string_view Play10Times = "play_10_times";
    static constexpr std::string_view AdRevenuePaid = "ad_revenue_paid";
    static constexpr std::string_view InvalidRevenue = "invalid_revenue";
    static constexpr std::string_view AdBannerShow = "ad_banner_show";
    static constexpr std::string_view AdBannerClick = "ad_banner_click";
    static constexpr std::string_view AdInterstitialStarttoload = "ad_interstitial_starttoload";
    static constexpr std::string_view AdInterstitialFailtoload = "ad_interstitial_failtoload";
    static constexpr std::string_view AdInterstitialStart = "ad_interstitial_start";
    static constexpr std::string_view AdInterstitialFailtoplay = "ad_interstitial_failtoplay";
    static constexpr std::string_view AdInterstitialClick = "ad_interstitial_click";
    static constexpr std::string_view AdInterstitialEnd = "ad_interstitial_end";
    static constexpr std::string_view AdInterstitialCount = "ad_interstitial_count";
    static constexpr std::string_view AdInterstitialNotloaded = "ad_interstitial_notloaded";
    static constexpr std::string_view AdRewardStarttoload = "ad_reward_starttoload";
    static constexpr std::string_view AdRewardFailtoload = "ad_reward_failtoload";
    static constexpr std::string_view AdRewardStart = "ad_reward_start";
    static constexpr std::string_view AdRewardFailtoplay = "ad_reward_failtoplay";
    static constexpr std::string_view AdRewardClick = "ad_reward_click";
    static constexpr std::string_view AdRewardEnd = "ad_reward_end";
    static constexpr std::string_view AdAppopenStart = "ad_appopen_start";
    static constexpr std::string_view AdAppopenEnd = "ad_appopen_end";
    static constexpr std::string_view AdRewardCount = "ad_reward_count";
    static constexpr std::string_view AdRewardNotloaded = "ad_reward_notloaded";
    static constexpr std::string_view AdCrosspromotionStart = "ad_crosspromotion_start";
    static constexpr std::string_view AdCrosspromotionClick = "ad_crosspromotion_click";
    static constexpr std::string_view IntervalFromLastInterstitial = "interval_from_last_interstitial";
    static constexpr std::string_view IntervalBetweenEndOfInterstitial = "interval_between_end_of_interstitial";
    static constexpr std::string_view SkinGet = "skin_get";
    static constexpr std::string_view SkinChange = "skin_change";
    static constexpr std::string_view ConversionValue = "conversion_value";
    // Holds a plain "{0}", which the Create factories fill. These templates must not go to
    // FormatMilestone, which looks for "{0:000}" and would leave them unchanged.
    static constexpr std::string_view PostExtFormat = "post_ext_{0}";
    static constexpr std::string_view PostExtBestFormat = "post_ext_{0}_best";
    // The item type leads the name here, so the event starts with whatever text the caller passes:
    // "gem" gives "gem_get".
    static constexpr std::string_view GetAnyItemFormat = "{0}_get";
    static constexpr std::string_view ConsumeAnyItemFormat = "{0}_consume";
    // This and the two templates after it use "{0:000}" and belong with FormatMilestone. Each has
    // its own threshold list below, and pairing a format with another list would give names for
    // the wrong counts.
    static constexpr std::string_view DailyActivationFormat = "daily_activation_{0:000}";
    static constexpr std::string_view InterstitialImpressionFormat = "interstitial_impression_{0:000}";
    static constexpr std::string_view StageClearFormat = "stage_clear_{0:000}";
  };
  // Parameter names as they appear in the keys. A name may serve several events with different
  // types, so a name alone does not tell the type; the key's template arguments do.
  struct ParameterName {
    static constexpr std::string_view InstallerPackageName = "installer_package_name";
    static constexpr std::string_view Success = "success";
    // An int32_t in PostScoreKey, PostBestScoreKey and PostRateScoreKey, but an int64_t in
    // PostStageScoreKey.
    static constexpr std::string_view Score = "score";
    static constexpr std::string_view ScoreGroup = "score_group";
    static constexpr std::string_view ContinueCount = "continue_count";
    static constexpr std::string_view AchievementId = "achievement_id";
    static constexpr std::string_view AchievementGroup = "achievement_group";
    static constexpr std::string_view LevelName = "level_name";
    static constexpr std::string_view FailureCount = "failure_count";
    // A double amount in PaidAdRevenue, but an int32_t in the conversion value and in the score
    // factories' keys.
    static constexpr std::string_view Value = "value";
    static constexpr std::string_view Currency = "currency";
    static constexpr std::string_view AdType = "ad_type";
    static constexpr std::string_view AdNetwork = "ad_network";
    // The same text as the event name of InvalidRevenueKey; here it names the amount that event
    // carries.
    static constexpr std::string_view InvalidRevenue = "invalid_revenue";
    static constexpr std::string_view Reason = "reason";
    static constexpr std::string_view AdKey = "ad_key";
    static constexpr std::string_view InterstitialCount = "interstitial_count";
    static constexpr std::string_view AdWatchAll = "ad_watch_all";
    static constexpr std::string_view RewardCount = "reward_count";
    static constexpr std::string_view AppIdentifier = "app_identifier";
    static constexpr std::string_view AdFileName = "ad_file_name";
    static constexpr std::string_view Interval = "interval";
    static constexpr std::string_view SkinId = "skin_id";
    static constexpr std::string_view Quantity = "quantity";
    static constexpr std::string_view Type = "type";
    // Used by both the get and the consume factory, so a change to it renames the id parameter of
    // both events.
    static constexpr std::string_view AnyItemIdFormat = "{0}_id";
  };
  // Names of user properties, which describe the user rather than one event, so no EventKey is
  // built from them here.
  struct UserPropertyName {
    static constexpr std::string_view FirstInstallVersion = "first_install_version";
    static constexpr std::string_view FirstInstallTime = "first_install_time";
    // The text has a "custom_" prefix that the constant's name does not show, so use the constant
    // instead of spelling out the name.
    static constexpr std::string_view FirstOpenTime = "custom_first_open_time";
    static constexpr std::string_view AdjustId = "adjust_id";
    // Equal in text to ParameterName::AdNetwork, but meant for a user property and not for an
    // event parameter.
    static constexpr std::string_view AdNetwork = "ad_network";
    static constexpr std::string_view Campaign = "campaign";
  };

  [[nodiscard]] static const EventKey<std::string>& RegisterInstallerKey();
  [[nodiscard]] static const EventKey<>& BeginTutorialKey();
  [[nodiscard]] static const EventKey<bool>& CompleteTutorialKey();
  // Values go in the order score, score_group, continue_count.
  [[nodiscard]] static const EventKey<int32_t, std::string, int32_t>& PostScoreKey();
  [[nodiscard]] static const EventKey<int32_t>& PostBestScoreKey();
  [[nodiscard]] static const EventKey<std::string>& UnlockAchievementKey();
  [[nodiscard]] static const EventKey<std::string, std::string>& UnlockGroupAchievementKey();
  [[nodiscard]] static const EventKey<int32_t>& PostRateScoreKey();
  [[nodiscard]] static const EventKey<>& FailToShowRateDialogKey();
  [[nodiscard]] static const EventKey<std::string>& StartStageKey();
  // One event covers both outcomes of a stage, told apart by the bool, which is sent as "success"
  // after the level name.
  [[nodiscard]] static const EventKey<std::string, bool>& EndStageKey();
  [[nodiscard]] static const EventKey<std::string>& FirstStartStageKey();
  // Carries a failure_count as well as the level name, while FirstStartStageKey carries the level
  // name alone.
  [[nodiscard]] static const EventKey<std::string, int32_t>& FirstClearStageKey();
  [[nodiscard]] static const EventKey<>& StartPlaythroughKey();
  // Values go in the order level_name, score, continue_count. Only the score is 64-bit.
  [[nodiscard]] static const EventKey<std::string, int64_t, int32_t>& PostStageScoreKey();
  [[nodiscard]] static const EventKey<>& AdImpression5TimesKey();
  [[nodiscard]] static const EventKey<>& Play10TimesKey();
  // Values go in the order value, currency, ad_type, ad_network. The last three are all strings,
  // so a swapped pair compiles and puts text under the wrong name, for example "USD" as the ad
  // type.
  [[nodiscard]] static const EventKey<double, std::string, std::string, std::string>& PaidAdRevenue();
  // Values go in the order invalid_revenue, currency, reason, with the amount first as in
  // PaidAdRevenue.
  [[nodiscard]] static const EventKey<double, std::string, std::string>& InvalidRevenueKey();
  [[nodiscard]] static const EventKey<std::string>& ShowBannerKey();
  [[nodiscard]] static const EventKey<std::string>& ClickBannerKey();
  [[nodiscard]] static const EventKey<>& StartToLoadInterstitialAdKey();
  // Takes a reason and not an ad key, as do the other FailToLoad and FailToPlay keys; the
  // NotLoaded keys take an ad key.
  [[nodiscard]] static const EventKey<std::string>& FailToLoadInterstitialAdKey();
  [[nodiscard]] static const EventKey<std::string>& StartInterstitialAdKey();
  [[nodiscard]] static const EventKey<std::string>& FailToPlayInterstitialAdKey();
  [[nodiscard]] static const EventKey<std::string>& ClickInterstitialAdKey();
  [[nodiscard]] static const EventKey<std::string>& EndInterstitialAdKey();
  [[nodiscard]] static const EventKey<int32_t>& CountInterstitialAdKey();
  [[nodiscard]] static const EventKey<std::string>& NotLoadedInterstitialAdKey();
  [[nodiscard]] static const EventKey<>& StartToLoadRewardAdKey();
  [[nodiscard]] static const EventKey<std::string>& FailToLoadRewardAdKey();
  [[nodiscard]] static const EventKey<std::string>& StartRewardAdKey();
  [[nodiscard]] static const EventKey<std::string>& FailToPlayRewardAdKey();
  [[nodiscard]] static const EventKey<std::string>& ClickRewardAdKey();
  [[nodiscard]] static const EventKey<std::string, bool>& EndRewardAdKey();
  [[nodiscard]] static const EventKey<std::string>& StartAppOpenAdKey();
  [[nodiscard]] static const EventKey<std::string>& EndAppOpenAdKey();
  [[nodiscard]] static const EventKey<int32_t>& CountRewardAdKey();
  [[nodiscard]] static const EventKey<std::string>& NotLoadedRewardAdKey();
  // Both values are strings: app_identifier first, ad_file_name second. The click key below uses
  // the same order.
  [[nodiscard]] static const EventKey<std::string, std::string>& StartCrossPromotionAdKey();
  [[nodiscard]] static const EventKey<std::string, std::string>& ClickCrossPromotionAdKey();
  [[nodiscard]] static const EventKey<double>& IntervalFromLastInterstitialKey();
  [[nodiscard]] static const EventKey<double>& IntervalBetweenEndOfInterstitialKey();
  // Carries skin_id and a quantity, the same shape as the keys of the item factories, but with a
  // fixed event name.
  [[nodiscard]] static const EventKey<std::string, int32_t>& GetSkinKey();
  [[nodiscard]] static const EventKey<std::string>& ChangeSkinKey();
  // The number comes first and the type second, the reverse of the arguments of
  // AnalyticsServices::UpdateConversionValue.
  [[nodiscard]] static const EventKey<int32_t, std::string>& ConversionValueEventKey();

  /// "post_ext_{key in lower case}" with "value": int.
  [[nodiscard]] static EventKey<int32_t> CreateExtKey(std::string_view key);
  /// "post_ext_{key in lower case}_best" with "value": int.
  [[nodiscard]] static EventKey<int32_t> CreateExtBestKey(std::string_view key);
  /// "{type}_get" with "{type}_id": string and "quantity": int.
  [[nodiscard]] static EventKey<std::string, int32_t> CreateGetAnyItemEventKey(std::string_view inGameItemType);
  /// "{type}_consume" with "{type}_id": string and "quantity": int.
  [[nodiscard]] static EventKey<std::string, int32_t> CreateConsumeAnyItemEventKey(std::string_view inGameItemType);

  /// Counts of daily activations that send "daily_activation_{0:000}".
  [[nodiscard]] static const std::vector<int>& ThresholdsForDaliyActivationEvent();
  /// Interstitial impressions that send "interstitial_impression_{0:000}".
  [[nodiscard]] static const std::vector<int>& ThresholdsForInterstitialImpressionEvent();
  /// Stage clears that send "stage_clear_{0:000}".
  [[nodiscard]] static const std::vector<int>& ThresholdsForStageClearEvent();

  /// A milestone name: `format` with "{0:000}" replaced by the count in at
  /// least three digits ("daily_activation_{0:000}", 3 -> "daily_activation_003").
  [[nodiscard]] static std::string FormatMilestone(std::string_view format, int count);
};

}  // namespace Tidekit::Analytics
