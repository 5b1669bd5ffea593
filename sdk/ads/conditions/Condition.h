#pragma once
// Show conditions: small trees that decide, at each show request, whether a
// full-screen ad may be shown for a placement. Leaves read the play counters
// of the user data manager and the ad times of the ad manager; inner nodes
// combine them. Nothing is cached: every IsSatisfied() evaluates afresh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/conditions/Calculator.h"
#include "sdk/services/TimeSpanSetting.h"

namespace Tidekit::Conditions {

class Condition {
 public:
  virtual ~Condition() = default;
  [[nodiscard]] virtual bool IsSatisfied() const = 0;
  /// For logs. Kinds without a format of their own give their class name.
  [[nodiscard]] virtual std::string ToString() const = 0;
};

using ConditionPtr = std::shared_ptr<Condition>;

class SatisfiedCondition final : public Condition {
 public:
  [[nodiscard]] bool IsSatisfied() const override { return true; }
  [[nodiscard]] std::string ToString() const override { return "Tidekit.Conditions.SatisfiedCondition"; }
};

class NonSatisfiedCondition final : public Condition {
 public:
  [[nodiscard]] bool IsSatisfied() const override { return false; }
  [[nodiscard]] std::string ToString() const override { return "Tidekit.Conditions.NonSatisfiedCondition"; }
};

/// Every sub-condition holds, checked in order up to the first that does
/// not. Empty: satisfied. Absent entries are dropped at creation.
class AllCondition final : public Condition {
 public:
  explicit AllCondition(std::vector<ConditionPtr> conditions);
  [[nodiscard]] bool IsSatisfied() const override;
  [[nodiscard]] std::string ToString() const override;
  const std::vector<ConditionPtr> conditions;
};

/// Some sub-condition holds, checked in order up to the first that does.
/// Empty: not satisfied. Absent entries are dropped at creation.
class AnyCondition final : public Condition {
 public:
  explicit AnyCondition(std::vector<ConditionPtr> conditions);
  [[nodiscard]] bool IsSatisfied() const override;
  [[nodiscard]] std::string ToString() const override;
  const std::vector<ConditionPtr> conditions;
};

/// The inner condition does not hold (an absent inner condition counts as
/// not holding, so Not(absent) is satisfied).
class NotCondition final : public Condition {
 public:
  explicit NotCondition(ConditionPtr inner) : condition(std::move(inner)) {}
  [[nodiscard]] bool IsSatisfied() const override { return !(condition && condition->IsSatisfied()); }
  [[nodiscard]] std::string ToString() const override;
  const ConditionPtr condition;
};

/// Holds when a fresh uniform draw in [0, 1] is <= rate; rate 0 never holds.
/// The rate is clamped into [0, 1] at creation.
class ProbabilityCondition final : public Condition {
 public:
  explicit ProbabilityCondition(float rate);
  [[nodiscard]] bool IsSatisfied() const override;
  [[nodiscard]] std::string ToString() const override;
  const float rate;
};

/// Asks a function; an absent function does not hold.
class WrappedCondition final : public Condition {
 public:
  explicit WrappedCondition(std::function<bool()> predicate) : func(std::move(predicate)) {}
  [[nodiscard]] bool IsSatisfied() const override { return func && func(); }
  [[nodiscard]] std::string ToString() const override { return "Tidekit.Conditions.WrappedCondition"; }
  const std::function<bool()> func;
};

/// A play count compared with `count`.
class CountCondition : public Condition {
 public:
  CountCondition(int threshold, CompareOperation operation) : count(threshold), compare(operation) {}
  [[nodiscard]] bool IsSatisfied() const override { return Calculator::Calculate(Measure(), compare, count); }
  [[nodiscard]] std::string ToString() const override;
  [[nodiscard]] virtual int Measure() const = 0;
  const int count;
  const CompareOperation compare;
};

/// Games played since installation.
class PlayCountFromInstallCondition final : public CountCondition {
 public:
  using CountCondition::CountCondition;
  [[nodiscard]] int Measure() const override;
};

/// Games played since the application started.
class PlayCountFromOpenCondition final : public CountCondition {
 public:
  using CountCondition::CountCondition;
  [[nodiscard]] int Measure() const override;
};

/// Games played since the last interstitial closed (all games when none has).
class PlayCountFromLastInterstitialAdCondition final : public CountCondition {
 public:
  using CountCondition::CountCondition;
  [[nodiscard]] int Measure() const override;
};

/// An elapsed time compared with `span`.
class IntervalCondition : public Condition {
 public:
  IntervalCondition(TimeSpanSetting length, CompareOperation operation) : span(length), compare(operation) {}
  [[nodiscard]] bool IsSatisfied() const override;
  [[nodiscard]] std::string ToString() const override;
  /// Elapsed seconds.
  [[nodiscard]] virtual double Measure() const = 0;
  const TimeSpanSetting span;
  const CompareOperation compare;
};

/// Wall-clock time since the first launch.
class IntervalFromInstallCondition final : public IntervalCondition {
 public:
  using IntervalCondition::IntervalCondition;
  [[nodiscard]] double Measure() const override;
};

/// Game time since the application started (scaled, stops while suspended);
/// compared as floats.
class IntervalFromOpenCondition final : public IntervalCondition {
 public:
  using IntervalCondition::IntervalCondition;
  [[nodiscard]] bool IsSatisfied() const override;
  [[nodiscard]] double Measure() const override;
};

/// Time since the last interstitial closed ("never" reads as very long).
class IntervalFromLastInterstitialAdCondition final : public IntervalCondition {
 public:
  using IntervalCondition::IntervalCondition;
  [[nodiscard]] double Measure() const override;
};

/// Time since the last rewarded video paid out ("never" reads as very long).
class IntervalFromLastRewardAdSuccessCondition final : public IntervalCondition {
 public:
  using IntervalCondition::IntervalCondition;
  [[nodiscard]] double Measure() const override;
};

}  // namespace Tidekit::Conditions
