/*
 * Checks the conditions that decide whether something such as an ad may be shown, from the bare
 * comparison up to values measured by the app. Calculator compares a measured value with a
 * threshold, the factory wraps such comparisons into leaf conditions, and All, Any and Not combine
 * them. The leaf tests use the ad fixture, because intervals and play counts come from the host's
 * clock and the user data. Time is advanced by hand, so edges can be hit exactly.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "sdk/AdTestSupport.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/records/UserDataManager.h"

using namespace Tidekit::Conditions;
using CF = ConditionFactory;
using Op = CompareOperation;

TEST(Calculator, ComparesMeasuredValueWithThreshold) {
  struct Case {
    double a;
    Op op;
    double b;
    bool expected;
  };
  // Each operation is tried at or next to the threshold of 30, where a mix-up between strict and
  // non-strict comparison would show.
  const Case cases[] = {
      {30, Op::Equal, 30, true},
      {30, Op::NotEqual, 30, false},
      {30, Op::Greater, 30, false},
      {31, Op::Greater, 30, true},
      {29, Op::Less, 30, true},
      {30, Op::GreaterThanOrEqualTo, 30, true},
      {29.999, Op::GreaterThanOrEqualTo, 30, false},
      {30, Op::LessThanOrEqualTo, 30, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Calculator::Calculate(c.a, c.op, c.b), c.expected) << c.a << " op " << static_cast<int>(c.op);
    // The int overload must agree with the double overload on the same whole numbers. The expected
    // column cannot be reused here, because the cast changes the input: 29.999 becomes 29.
    EXPECT_EQ(Calculator::Calculate(static_cast<int>(c.a), c.op, static_cast<int>(c.b)),
              Calculator::Calculate(static_cast<double>(static_cast<int>(c.a)), c.op,
                                    static_cast<double>(static_cast<int>(c.b))));
  }
  EXPECT_EQ(Calculator::MarkStringListOfCompareOp(), (std::vector<std::string>{"==", "!=", ">", "<", ">=", "<="}));
  EXPECT_EQ(Calculator::ToShortString(Op::GreaterThanOrEqualTo), "GTE");
}

TEST(Calculator, UnknownOperationHoldsAndIsLogged) {
  engine::ScopedLogCapture log;
  const auto bogus = static_cast<Op>(9);
  // An unknown operation lets the condition hold, so 1 against 2 gives true without any comparison
  // having been made.
  EXPECT_TRUE(Calculator::Calculate(1, bogus, 2));
  EXPECT_EQ(Calculator::ToMarkString(bogus), "");
  // One entry comes from Calculate and one from ToMarkString; both must log.
  EXPECT_EQ(log.sink().CountContaining("unexpected operation type 9"), 2);
}

TEST(Conditions, CombinatorsOnEmptyListsAndShortCircuit) {
  // With no entries nothing can fail All and nothing can satisfy Any. Dropped null entries follow
  // the same rule, so Any with a single null is false.
  EXPECT_TRUE(CF::All({})->IsSatisfied());
  EXPECT_FALSE(CF::Any({})->IsSatisfied());
  EXPECT_TRUE(CF::All({nullptr, CF::Satisfied()})->IsSatisfied());  // absent entries dropped
  EXPECT_FALSE(CF::Any({nullptr})->IsSatisfied());

  int calls = 0;
  // Counts its evaluations. It stands second in both lists below, where the first entry already
  // settles the result, so it must not be evaluated.
  auto counted = CF::Wrapped([&] {
    ++calls;
    return true;
  });
  EXPECT_FALSE(CF::All({CF::NonSatisfied(), counted})->IsSatisfied());
  EXPECT_TRUE(CF::Any({CF::Satisfied(), counted})->IsSatisfied());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(CF::Not(CF::NonSatisfied())->IsSatisfied());
  EXPECT_EQ(CF::All({CF::Not(CF::Probability(0.5f)), CF::PlayCountFromOpen(3, Op::Greater)})->ToString(),
            "[AllCondition([NotCondition[ProbabilityCondition0.5]],[CountCondition>3])]");
  // The 90 seconds are printed as hours, minutes and seconds: 00:01:30.
  EXPECT_EQ(CF::IntervalFromOpen(90, Op::GreaterThanOrEqualTo)->ToString(), "[IntervalCondition>=00:01:30]");
}

TEST(Conditions, ProbabilityIsClampedAndDrawnEachTime) {
  engine::TestHost host;
  struct Case {
    float rate;
    int expectedOf200;  // -1: some but not all
  };
  // Rates outside 0 to 1 are clamped: 2 behaves like 1 and holds 200 times, -1 like 0 and never
  // holds. For 0.5 only "some but not all" is asked, as 200 equal draws are practically
  // impossible.
  for (Case c : {Case{0, 0}, Case{1, 200}, Case{2, 200}, Case{-1, 0}, Case{0.5f, -1}}) {
    auto p = CF::Probability(c.rate);
    int held = 0;
    // The same condition object is asked again and again, so a draw made once at construction
    // would give 0 or 200 and fail the 0.5 case.
    for (int i = 0; i < 200; ++i) held += p->IsSatisfied();
    if (c.expectedOf200 >= 0)
      EXPECT_EQ(held, c.expectedOf200) << "rate " << c.rate;
    else
      EXPECT_TRUE(held > 0 && held < 200) << held;
  }
}

class ConditionLeaves : public adtest::AdFixture {};

TEST_F(ConditionLeaves, IntervalFromInstallAtItsEdgeAndAcrossSuspension) {
  auto& user = Tidekit::User::UserDataManager::Instance();
  EXPECT_NEAR(user.GetTimeSpanFromInstall(), 0, 1e-6);
  auto gte = CF::IntervalFromInstall(30, Op::GreaterThanOrEqualTo);
  auto gt = CF::IntervalFromInstall(30, Op::Greater);
  // 29.5 s and then 0.5 s land on the threshold of 30 itself, the one point where the two
  // operations disagree.
  host.clock().Advance(29.5);
  EXPECT_FALSE(gte->IsSatisfied());
  host.clock().Advance(0.5);
  EXPECT_TRUE(gte->IsSatisfied());
  EXPECT_FALSE(gt->IsSatisfied());
  // Wall-clock time away from the app counts towards the install interval.
  host.engine().application().Suspend();
  host.clock().Advance(600);
  // The clock has moved and Resume is told the same 600 s. The total must be 30 + 600 = 630, so
  // the time away is counted once, not twice.
  host.engine().application().Resume(600);
  EXPECT_NEAR(user.GetTimeSpanFromInstall(), 630, 1e-6);
}

TEST_F(ConditionLeaves, BeforeAnyAdTheLastAdIntervalsHoldAndGamesCountFromInstall) {
  auto& user = Tidekit::User::UserDataManager::Instance();
  // The threshold is a million seconds, over 11 days, and the session has just begun. It holds
  // because a missing last ad does not block the first one.
  EXPECT_TRUE(CF::IntervalFromLastInterstitialAd(1e6f, Op::GreaterThanOrEqualTo)->IsSatisfied());
  EXPECT_TRUE(CF::IntervalFromLastRewardAdSuccess(1e6f, Op::GreaterThanOrEqualTo)->IsSatisfied());
  auto sinceLast = CF::PlayCountFromLastInterstitialAd(2, Op::GreaterThanOrEqualTo);
  EXPECT_FALSE(sinceLast->IsSatisfied());
  // The two calls differ in their flag, and both count as a game played. That brings the count
  // since install to 2, which stands in for the count since the last ad.
  user.IncrementGamePlayCount(false, 1);
  user.IncrementGamePlayCount(true, 1);
  EXPECT_TRUE(sinceLast->IsSatisfied());
  EXPECT_TRUE(CF::PlayCountFromOpen(2, Op::Equal)->IsSatisfied());
  EXPECT_TRUE(CF::PlayCountFromInstall(2, Op::Equal)->IsSatisfied());
}

TEST_F(ConditionLeaves, IntervalFromOpenReadsGameTime) {
  auto open = CF::IntervalFromOpen(1, Op::GreaterThanOrEqualTo);
  EXPECT_FALSE(open->IsSatisfied());
  // A little more than the 1 s threshold, so that a frame of rounding cannot leave the interval
  // just short.
  host.StepSeconds(1.05);
  EXPECT_TRUE(open->IsSatisfied());
}
