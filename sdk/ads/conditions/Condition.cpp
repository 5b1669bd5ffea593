/*
 * Decides whether conditions hold by measuring game counts, elapsed times or chance, and combines
 * them into trees. The interval conditions supply Measure() and leave the comparison to
 * Calculator. Results are not stored here, so each check reads the managers, the clock or the
 * random source afresh. ToString renders a tree as nested brackets.
 */
#include "sdk/ads/conditions/Condition.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdManager.h"
#include "sdk/records/UserDataManager.h"
#include "util/NumberText.h"

namespace Tidekit::Conditions {
namespace {

// Removes null entries and keeps the order of the rest, so the loops over conditions can
// dereference each one unchecked.
std::vector<ConditionPtr> DropAbsent(std::vector<ConditionPtr> in) {
  in.erase(std::remove(in.begin(), in.end(), nullptr), in.end());
  return in;
}

std::string Join(const std::vector<ConditionPtr>& conditions) {
  std::string out;
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (i) out += ",";
    out += conditions[i]->ToString();
  }
  return out;
}

std::string ShortestFloat(float v) {
  char buf[32];
  auto r = OstrinUtilities::ToChars(buf, buf + sizeof buf, v);
  // The text is cut at r.ptr because the buffer is not relied on to be null-terminated.
  return std::string(buf, r.ptr);
}

}  // namespace

AllCondition::AllCondition(std::vector<ConditionPtr> c) : conditions(DropAbsent(std::move(c))) {}
// Stops at the first failure, so a ProbabilityCondition later in the list makes no draw. An empty
// list is satisfied.
bool AllCondition::IsSatisfied() const {
  for (const auto& c : conditions)
    if (!c->IsSatisfied()) return false;
  return true;
}
std::string AllCondition::ToString() const { return "[AllCondition(" + Join(conditions) + ")]"; }

AnyCondition::AnyCondition(std::vector<ConditionPtr> c) : conditions(DropAbsent(std::move(c))) {}
// Stops at the first success; an empty list is not satisfied.
bool AnyCondition::IsSatisfied() const {
  for (const auto& c : conditions)
    if (c->IsSatisfied()) return true;
  return false;
}
std::string AnyCondition::ToString() const { return "[AnyCondition(" + Join(conditions) + ")]"; }

std::string NotCondition::ToString() const {
  // Without an inner condition this gives "[NotCondition]".
  return "[NotCondition" + (condition ? condition->ToString() : std::string()) + "]";
}

ProbabilityCondition::ProbabilityCondition(float r) : rate(std::clamp(r, 0.0f, 1.0f)) {}
bool ProbabilityCondition::IsSatisfied() const {
  // Without this line a draw of exactly 0 would pass at rate 0. Above it, every call draws anew,
  // so two checks in a row can differ.
  if (rate <= 0) return false;
  return engine::Engine::Current().random().Value() <= rate;
}
std::string ProbabilityCondition::ToString() const { return "[ProbabilityCondition" + ShortestFloat(rate) + "]"; }

std::string CountCondition::ToString() const {
  return "[CountCondition" + Calculator::ToMarkString(compare) + std::to_string(count) + "]";
}

int PlayCountFromInstallCondition::Measure() const { return User::UserDataManager::Instance().GetTotalGames(); }
int PlayCountFromOpenCondition::Measure() const { return User::UserDataManager::Instance().GetCurrentGames(); }
// Games since the last interstitial: with 12 in total and 9 recorded at that ad, the measure is 3.
int PlayCountFromLastInterstitialAdCondition::Measure() const {
  return User::UserDataManager::Instance().GetTotalGames() -
         Ads::AdManager::Instance().GetTotalGamesOnLastInterstitial();
}

bool IntervalCondition::IsSatisfied() const { return Calculator::Calculate(Measure(), compare, span.TotalSeconds()); }
std::string IntervalCondition::ToString() const {
  return "[IntervalCondition" + Calculator::ToMarkString(compare) + span.ToString() + "]";
}

double IntervalFromInstallCondition::Measure() const {
  return User::UserDataManager::Instance().GetTimeSpanFromInstall();
}

// Both sides are narrowed to float before comparing, unlike in the base class. A clock reading of
// 0.1f equals a span of 0.1 seconds this way, but would differ from it as a double.
bool IntervalFromOpenCondition::IsSatisfied() const {
  return Calculator::Calculate(static_cast<float>(Measure()), compare, static_cast<float>(span.TotalSeconds()));
}
double IntervalFromOpenCondition::Measure() const { return engine::Time::time(); }

double IntervalFromLastInterstitialAdCondition::Measure() const {
  return Ads::AdManager::Instance().GetTimeSpanFromLastInterstitial();
}
double IntervalFromLastRewardAdSuccessCondition::Measure() const {
  return Ads::AdManager::Instance().GetTimeSpanFromLastRewardSuccess();
}

}  // namespace Tidekit::Conditions
