/*
 * Turns thresholds, compare operations and sub-conditions into condition objects and hands them
 * back as shared base pointers, so callers build trees without naming the concrete classes.
 * Sub-conditions are built first and passed by value into All, Any or Not, which move them into
 * the new node. Nothing is evaluated here; a leaf takes its measurement only when IsSatisfied() is
 * called on the finished tree.
 */
#include "sdk/ads/conditions/ConditionFactory.h"

namespace Tidekit::Conditions {

ConditionPtr ConditionFactory::Satisfied() { return std::make_shared<SatisfiedCondition>(); }
ConditionPtr ConditionFactory::NonSatisfied() { return std::make_shared<NonSatisfiedCondition>(); }
ConditionPtr ConditionFactory::All(std::vector<ConditionPtr> c) { return std::make_shared<AllCondition>(std::move(c)); }
ConditionPtr ConditionFactory::Any(std::vector<ConditionPtr> c) { return std::make_shared<AnyCondition>(std::move(c)); }
ConditionPtr ConditionFactory::Not(ConditionPtr c) { return std::make_shared<NotCondition>(std::move(c)); }
ConditionPtr ConditionFactory::Probability(float rate) { return std::make_shared<ProbabilityCondition>(rate); }

ConditionPtr ConditionFactory::PlayCountFromInstall(int count, CompareOperation compare) {
  return std::make_shared<PlayCountFromInstallCondition>(count, compare);
}
ConditionPtr ConditionFactory::PlayCountFromOpen(int count, CompareOperation compare) {
  return std::make_shared<PlayCountFromOpenCondition>(count, compare);
}
ConditionPtr ConditionFactory::PlayCountFromLastInterstitialAd(int count, CompareOperation compare) {
  return std::make_shared<PlayCountFromLastInterstitialAdCondition>(count, compare);
}

ConditionPtr ConditionFactory::IntervalFromInstall(TimeSpanSetting span, CompareOperation compare) {
  return std::make_shared<IntervalFromInstallCondition>(span, compare);
}
// Wraps the seconds in a TimeSpanSetting and forwards to the overload above, so both forms build
// the same node; the other seconds overloads work the same way.
ConditionPtr ConditionFactory::IntervalFromInstall(float seconds, CompareOperation compare) {
  return IntervalFromInstall(TimeSpanSetting::FromSeconds(seconds), compare);
}
ConditionPtr ConditionFactory::IntervalFromOpen(TimeSpanSetting span, CompareOperation compare) {
  return std::make_shared<IntervalFromOpenCondition>(span, compare);
}
ConditionPtr ConditionFactory::IntervalFromOpen(float seconds, CompareOperation compare) {
  return IntervalFromOpen(TimeSpanSetting::FromSeconds(seconds), compare);
}
ConditionPtr ConditionFactory::IntervalFromLastInterstitialAd(TimeSpanSetting span, CompareOperation compare) {
  return std::make_shared<IntervalFromLastInterstitialAdCondition>(span, compare);
}
ConditionPtr ConditionFactory::IntervalFromLastInterstitialAd(float seconds, CompareOperation compare) {
  return IntervalFromLastInterstitialAd(TimeSpanSetting::FromSeconds(seconds), compare);
}
ConditionPtr ConditionFactory::IntervalFromLastRewardAdSuccess(TimeSpanSetting span, CompareOperation compare) {
  return std::make_shared<IntervalFromLastRewardAdSuccessCondition>(span, compare);
}
ConditionPtr ConditionFactory::IntervalFromLastRewardAdSuccess(float seconds, CompareOperation compare) {
  return IntervalFromLastRewardAdSuccess(TimeSpanSetting::FromSeconds(seconds), compare);
}
// The function is stored in the node and run at evaluation, so whatever it captures by reference
// must outlive the tree.
ConditionPtr ConditionFactory::Wrapped(std::function<bool()> e) {
  return std::make_shared<WrappedCondition>(std::move(e));
}

ConditionPtr DefaultConditionFactory::CreateDefaultConditionToShowInterstitalAds() {
  // Both waits must have passed: 12 s after an interstitial but 4 s after a rewarded payout is
  // refused. An ad that has not happened yet reads as very long ago, so it does not hold back the
  // first interstitial.
  return ConditionFactory::All({
      ConditionFactory::IntervalFromLastInterstitialAd(10, CompareOperation::GreaterThanOrEqualTo),
      ConditionFactory::IntervalFromLastRewardAdSuccess(10, CompareOperation::GreaterThanOrEqualTo),
  });
}

}  // namespace Tidekit::Conditions
