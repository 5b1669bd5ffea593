/*
 * Declares the functions that create condition trees for deciding whether an ad may be shown, plus
 * one ready-made rule for interstitials. Trees are built from the inside out, and the result is a
 * shared pointer to a condition whose thresholds and children are const, so one sub-tree can be
 * put into several trees. Changing a rule means building a new tree.
 */
#pragma once
// Short constructors for condition trees:
//
//   using namespace Tidekit::Conditions;
//   auto rule = ConditionFactory::All({
//       ConditionFactory::IntervalFromInstall(60, CompareOperation::GreaterThanOrEqualTo),
//       ConditionFactory::Any({ConditionFactory::IntervalFromLastInterstitialAd(10,
//       CompareOperation::GreaterThanOrEqualTo),
//                              ConditionFactory::PlayCountFromLastInterstitialAd(6,
//                              CompareOperation::GreaterThanOrEqualTo)})});
#include <functional>
#include <vector>

#include "sdk/ads/conditions/Condition.h"

namespace Tidekit::Conditions {

class ConditionFactory {
 public:
  [[nodiscard]] static ConditionPtr Satisfied();
  [[nodiscard]] static ConditionPtr NonSatisfied();
  // Order matters for random draws: evaluation stops at the first entry that fails, so a
  // Probability placed after an interval is drawn only once the interval holds.
  [[nodiscard]] static ConditionPtr All(std::vector<ConditionPtr> conditions);
  [[nodiscard]] static ConditionPtr Any(std::vector<ConditionPtr> conditions);
  [[nodiscard]] static ConditionPtr Not(ConditionPtr condition);
  [[nodiscard]] static ConditionPtr Probability(float rate);
  // The measured count is the left side of the comparison: GreaterThanOrEqualTo with 6 means six
  // or more games.
  [[nodiscard]] static ConditionPtr PlayCountFromInstall(int count, CompareOperation compare);
  [[nodiscard]] static ConditionPtr PlayCountFromOpen(int count, CompareOperation compare);
  [[nodiscard]] static ConditionPtr PlayCountFromLastInterstitialAd(int count, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromInstall(TimeSpanSetting span, CompareOperation compare);
  // A plain number such as 60 picks this overload and is read as seconds.
  [[nodiscard]] static ConditionPtr IntervalFromInstall(float seconds, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromOpen(TimeSpanSetting span, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromOpen(float seconds, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromLastInterstitialAd(TimeSpanSetting span, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromLastInterstitialAd(float seconds, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromLastRewardAdSuccess(TimeSpanSetting span, CompareOperation compare);
  [[nodiscard]] static ConditionPtr IntervalFromLastRewardAdSuccess(float seconds, CompareOperation compare);
  [[nodiscard]] static ConditionPtr Wrapped(std::function<bool()> e);
};

class DefaultConditionFactory {
 public:
  /// At least 10 s since the last interstitial closed and since the last
  /// rewarded video paid out.
  [[nodiscard]] static ConditionPtr CreateDefaultConditionToShowInterstitalAds();
};

}  // namespace Tidekit::Conditions
