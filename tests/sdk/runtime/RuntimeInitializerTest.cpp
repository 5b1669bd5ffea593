/*
 * Checks the start-up sequence and the two kinds of step it is built from. A plain step runs and
 * the sequence goes on; a gate hands out a done callback and holds back only its own follow-up,
 * not the steps after it. The step observer collects the names of the steps that ran, and the
 * tests compare that list.
 */
#include "sdk/runtime/RuntimeInitializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/core/SdkTestHost.h"
#include "sdk/core/MainThreadActionContainer.h"

namespace {

using Tidekit::RuntimeInitializer;
using Tidekit::StartupStep;

TEST(RuntimeInitializerTest, RunsTheSequenceOnceInOrder) {
  Tidekit::testing::SdkTestHost sdk;
  std::vector<std::string> names;
  RuntimeInitializer::SetStepObserver([&](std::string_view n) { names.emplace_back(n); });
  RuntimeInitializer::InitializeBeforeSceneLoad();
  const size_t firstRun = names.size();
  // A repeated call must report no further step, so the count stays at firstRun.
  RuntimeInitializer::InitializeBeforeSceneLoad();
  EXPECT_EQ(names.size(), firstRun);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "InvariantCulture");
  EXPECT_EQ(names[1], "MainThreadActionContainer");
  EXPECT_TRUE(RuntimeInitializer::HasRun());
  EXPECT_TRUE(Tidekit::MainThreadActionContainer::IsInMainThread());
}

// The shape of the consent and mediation steps: a gate's follow-up runs
// when it reports done (once, however often), and a gate that does not
// apply lets its follow-up run at once.
TEST(RuntimeInitializerTest, GatesRunTheirFollowUpWhenDone) {
  Tidekit::testing::SdkTestHost sdk;
  std::vector<std::string> names;
  RuntimeInitializer::SetStepObserver([&](std::string_view n) { names.emplace_back(n); });
  StartupStep::Done consentDone;
  bool adSettingsExist = false;
  // Both conditions read adSettingsExist by reference when the steps run, so flipping the flag
  // later changes the outcome without rebuilding the steps.
  auto mediation = RuntimeInitializer::Gate(
      "Mediation", [](StartupStep::Done done) { done(); },
      {RuntimeInitializer::Step(
           "AdUnits", [] {}, [&] { return adSettingsExist; }),
       RuntimeInitializer::Step("Analytics", [] {})},
      [&] { return adSettingsExist; });
  std::vector<StartupStep> steps = {
      RuntimeInitializer::Step("First", [] {}),
      RuntimeInitializer::Gate("Consent", [&](StartupStep::Done done) { consentDone = done; }, {mediation}),
      RuntimeInitializer::Step("Login", [] {}),
  };
  RuntimeInitializer::Run(steps);
  // Login does not wait for the open gate.
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Consent", "Login"}));
  consentDone();
  consentDone();
  // Mediation and AdUnits are skipped by their conditions, yet Analytics still runs, and the
  // second consentDone adds nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Consent", "Login", "Analytics"}));

  names.clear();
  adSettingsExist = true;
  // A new run stores a new callback in consentDone, so the once-only rule applies per run and not
  // per step list.
  RuntimeInitializer::Run(steps);
  consentDone();
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Consent", "Login", "Mediation", "AdUnits", "Analytics"}));
}

}  // namespace
