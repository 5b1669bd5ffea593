// The frame profile: each scope's own time goes to its phase (nested scopes
// are not their parent's), behaviour types share their phase's time, the
// percentiles of a known sample come out within a bucket, the densest
// sections are taken heaviest first, and recording a frame allocates nothing.
// This binary counts every operator new (bench/common/AllocCounter.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "common/AllocationCount.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/TestHost.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::FrameProfile;
using engine::ProfileHistogram;
using engine::ProfilePhase;

// A clock the test moves by hand.
uint64_t gFakeNs = 0;
// Handed to FrameProfile as its time source, so time passes only when a test calls Advance and
// sums can be checked to the nanosecond.
uint64_t FakeNow() { return gFakeNs; }
void Advance(uint64_t ns) { gFakeNs += ns; }

// Empty types that only lend their typeid, so the profile can tell two behaviours apart without a
// real component.
struct KindA {};
struct KindB {};

class FrameProfileTest : public ::testing::Test {
 protected:
  // The clock is a global that the tests share, so each test of this fixture starts it again from
  // the same value.
  void SetUp() override { gFakeNs = 1'000'000; }
  FrameProfile profile{&FakeNow};

  // Adds up each phase's own time in the last frame. The sum matches the frame's total only if a
  // nested scope takes its time away from its parent and time outside the scopes lands in Other.
  uint64_t SumOfPhases() const {
    uint64_t sum = 0;
    for (int i = 0; i < engine::kProfilePhaseCount; ++i) sum += profile.LastFrameNs(static_cast<ProfilePhase>(i));
    return sum;
  }
};

TEST_F(FrameProfileTest, NestedScopesKeepTheirOwnTimeAndTheFrameAddsUp) {
  profile.BeginFrame();
  Advance(2);  // outside every scope
  {
    engine::ProfileScope update(ProfilePhase::Update);
    // From here time counts for KindA as well as for Update, until the next SwitchType or
    // ExitType; the nested save counts for neither.
    profile.SwitchType(typeid(KindA));
    Advance(10);
    {
      engine::ProfileScope save(ProfilePhase::Saves);  // a save inside A's Update
      Advance(5);
      {
        engine::ProfileScope log(ProfilePhase::Logs);
        Advance(4);
      }
      Advance(1);
    }
    Advance(3);
    // Ends KindA's share at 10 + 3 = 13 and starts KindB's inside the same Update scope.
    profile.SwitchType(typeid(KindB));
    Advance(7);
    // Stops the type's share but not the phase's, so the 1 that follows goes to Update alone.
    profile.ExitType();
    Advance(1);  // the walk's own time
  }
  {
    engine::ProfileScope tweens(ProfilePhase::Tweens);
    Advance(6);
  }
  {
    engine::ProfileScope tweens(ProfilePhase::Tweens);  // a second time in the frame adds up
    Advance(9);
  }
  profile.EndFrame();

  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Logs), 4u);
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Saves), 6u);
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Update), 10u + 3 + 7 + 1);
  // Inclusive time puts the nested scopes back: 21 of its own, 6 for Saves and 4 for Logs.
  EXPECT_EQ(profile.LastFrameInclusiveNs(ProfilePhase::Update), 31u);
  EXPECT_EQ(profile.LastFrameInclusiveNs(ProfilePhase::Saves), 10u);
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Tweens), 15u);
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Other), 2u);
  // 2 outside the scopes, 31 in Update with what it contains, and 15 in the two Tweens scopes.
  EXPECT_EQ(profile.LastFrameTotalNs(), 48u);
  EXPECT_EQ(SumOfPhases(), profile.LastFrameTotalNs());

  // Types get their slots in the order they are first seen, so KindA is 0 and KindB is 1.
  ASSERT_EQ(profile.typeCount(), 2);
  const auto& all = profile.wholeRun();
  EXPECT_EQ(all.types[0].maxNs(), 13u);  // A: its Update, less the save inside it
  EXPECT_EQ(all.types[1].maxNs(), 7u);
  EXPECT_NE(profile.TypeName(0).find("KindA"), std::string::npos);
  EXPECT_NE(profile.TypeName(1).find("KindB"), std::string::npos);
}

// Adding the inclusive time of both scopes would give 12 + 4 = 16. The inner one must not count
// again while its phase is already open, so the answer stays 12.
TEST_F(FrameProfileTest, APhaseInsideItselfCountsItsTimeOnce) {
  profile.BeginFrame();
  {
    engine::ProfileScope outer(ProfilePhase::Saves);
    Advance(3);
    {
      engine::ProfileScope inner(ProfilePhase::Saves);
      Advance(4);
    }
    Advance(5);
  }
  profile.EndFrame();
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Saves), 12u);
  EXPECT_EQ(profile.LastFrameInclusiveNs(ProfilePhase::Saves), 12u);
}

TEST_F(FrameProfileTest, EveryFrameIsOneSampleOfEveryPhaseAndOpenScopesCloseAtTheEnd) {
  for (uint64_t f = 1; f <= 5; ++f) {
    profile.BeginFrame();
    profile.Enter(ProfilePhase::Physics);  // never left: the frame's end closes it
    Advance(f * 100);
    profile.EndFrame();
  }
  const auto& all = profile.wholeRun();
  EXPECT_EQ(all.frames.count(), 5u);
  EXPECT_EQ(all.phases[static_cast<size_t>(ProfilePhase::Physics)].count(), 5u);
  EXPECT_EQ(all.phases[static_cast<size_t>(ProfilePhase::Physics)].maxNs(), 500u);
  // 100 + 200 + 300 + 400 + 500, one sample from each frame.
  EXPECT_EQ(all.phases[static_cast<size_t>(ProfilePhase::Physics)].totalNs(), 1500u);
  // A phase that was not entered still gets a zero sample per frame, so the percentiles of
  // different phases describe the same set of frames.
  EXPECT_EQ(all.phases[static_cast<size_t>(ProfilePhase::Render)].count(), 5u);
  EXPECT_EQ(all.phases[static_cast<size_t>(ProfilePhase::Render)].maxNs(), 0u);
}

TEST_F(FrameProfileTest, ScopesOutsideAFrameOrOnAnotherThreadRecordNothing) {
  {
    engine::ProfileScope before(ProfilePhase::Saves);  // no frame under way
    Advance(50);
  }
  profile.BeginFrame();
  // The frame is open on the main thread while this runs, so the null Current shows that the
  // current profile is kept per thread. The join comes before the next Advance, so the two threads
  // do not touch the global clock at the same time.
  std::thread writer([] {
    engine::ProfileScope save(ProfilePhase::Saves);
    EXPECT_EQ(FrameProfile::Current(), nullptr);
  });
  writer.join();
  EXPECT_EQ(FrameProfile::Current(), &profile);
  Advance(8);
  profile.EndFrame();
  EXPECT_EQ(FrameProfile::Current(), nullptr);
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Saves), 0u);
  EXPECT_EQ(profile.LastFrameNs(ProfilePhase::Other), 8u);
}

TEST(ProfileHistogram, PercentilesOfAKnownSampleFallWithinTheirBucket) {
  // 1..1000 microseconds, shuffled; and a few values small enough to be exact.
  std::vector<uint64_t> micros(1000);
  std::iota(micros.begin(), micros.end(), 1);
  // The shuffle shows that the order of the samples does not matter; the fixed seed keeps a
  // failure repeatable.
  std::shuffle(micros.begin(), micros.end(), std::mt19937(3));
  ProfileHistogram spread;
  for (uint64_t us : micros) spread.Add(us * 1000);
  ProfileHistogram small;
  for (uint64_t ns : {9, 5, 7, 60, 2}) small.Add(ns);

  // nearestRank is the exact answer from the sorted sample. For the small one, 2 5 7 9 60, p50 is
  // rank 3 of 5, which is 7, and p80 is rank 4, which is 9.
  struct Case {
    const ProfileHistogram* h;
    double p;
    uint64_t nearestRank;
  };
  const Case cases[] = {
      {&spread, 50, 500'000}, {&spread, 99, 990'000}, {&spread, 99.9, 999'000}, {&spread, 100, 1'000'000},
      {&spread, 0, 1'000},    {&small, 50, 7},        {&small, 80, 9},          {&small, 100, 60},
  };
  for (const Case& c : cases) {
    const uint64_t got = c.h->PercentileNs(c.p);
    // A percentile may be rounded up within its bucket but not down, and by no more than one part
    // in kSub.
    EXPECT_GE(got, c.nearestRank) << "p" << c.p;
    EXPECT_LE(static_cast<double>(got), static_cast<double>(c.nearestRank) * (1.0 + 1.0 / ProfileHistogram::kSub))
        << "p" << c.p;
  }
  EXPECT_EQ(small.PercentileNs(50), 7u);  // below 64 ns every value has its own bucket
  EXPECT_EQ(spread.maxNs(), 1'000'000u);
  // The top percentile must be the recorded maximum itself, not merely a value within its bucket.
  EXPECT_EQ(spread.PercentileNs(100), spread.maxNs());
  EXPECT_EQ(ProfileHistogram{}.PercentileNs(99), 0u);
}

TEST(ProfileHistogram, BucketsCoverEveryValueInOrderWithoutGaps) {
  // Starting from 0 means bucket 1 must begin at the value 1.
  uint64_t previousTop = 0;
  for (int b = 1; b < ProfileHistogram::kBuckets; ++b) {
    const uint64_t top = ProfileHistogram::BucketTop(b);
    ASSERT_GT(top, previousTop) << b;
    // The value just past the previous top and the bucket's own top must both map to b. Repeated
    // over the buckets, this rules out gaps and overlaps.
    EXPECT_EQ(ProfileHistogram::BucketOf(previousTop + 1), b) << b;
    EXPECT_EQ(ProfileHistogram::BucketOf(top), b) << b;
    // Never wider than 1/64 of the values it holds.
    EXPECT_LE(static_cast<double>(top - previousTop), static_cast<double>(previousTop + 1) / ProfileHistogram::kSub + 1)
        << b;
    previousTop = top;
  }
  EXPECT_EQ(ProfileHistogram::BucketOf(uint64_t{1} << 40), ProfileHistogram::kBuckets - 1);  // beyond: the last
}

TEST_F(FrameProfileTest, TheDensestSectionsAreTakenHeaviestFirstUntilTheyHoldEnoughFrames) {
  // Records one frame of the given length and files it under a weight. The filing comes after
  // EndFrame because it uses the last finished frame.
  auto frameOf = [&](uint64_t ns, int weight) {
    profile.BeginFrame();
    Advance(ns);
    profile.EndFrame();
    profile.AddLastFrameToSection(weight);
  };
  // Leaves three sections: weight 10 with 3 frames, 20 with 2 and 5 with 4.
  for (int i = 0; i < 3; ++i) frameOf(100, 10);
  for (int i = 0; i < 2; ++i) frameOf(900, 20);
  for (int i = 0; i < 4; ++i) frameOf(50, 5);

  std::vector<int> weights;
  // Weight 20 holds only 2 of the 4 frames asked for, so 10 is taken too. Sections are taken
  // whole, which is why the result has 5 frames.
  auto two = profile.Densest(4, &weights);
  EXPECT_EQ(weights, (std::vector<int>{20, 10}));
  EXPECT_EQ(two->frames.count(), 5u);
  EXPECT_EQ(two->frames.maxNs(), 900u);
  auto one = profile.Densest(2, &weights);
  EXPECT_EQ(weights, (std::vector<int>{20}));
  EXPECT_EQ(one->frames.count(), 2u);
  // Asking for more than the 9 recorded frames gives what there is, not a failure.
  auto every = profile.Densest(100, &weights);
  EXPECT_EQ(weights, (std::vector<int>{20, 10, 5}));
  EXPECT_EQ(every->frames.count(), 9u);

  // With every section taken, a lighter weight is dropped and a heavier one
  // takes the lightest's place.
  for (int w = 30; w < 30 + FrameProfile::kSections; ++w) frameOf(10, w);
  frameOf(10, 1);
  (void)profile.Densest(1000, &weights);
  EXPECT_EQ(weights.size(), static_cast<size_t>(FrameProfile::kSections));
  EXPECT_EQ(std::count(weights.begin(), weights.end(), 1), 0);
  EXPECT_EQ(weights.front(), 30 + FrameProfile::kSections - 1);
  // The 9 frames from the start, one per new weight and the dropped one: losing a section takes
  // nothing away from the whole run.
  EXPECT_EQ(profile.wholeRun().frames.count(), 10u + FrameProfile::kSections);
}

TEST_F(FrameProfileTest, RecordingFramesAllocatesNothing) {
  auto frame = [&] {
    profile.BeginFrame();
    for (ProfilePhase p : {ProfilePhase::Input, ProfilePhase::Update, ProfilePhase::Tweens}) {
      engine::ProfileScope scope(p);
      profile.SwitchType(typeid(KindA));
      Advance(3);
      {
        engine::ProfileScope save(ProfilePhase::Saves);
        Advance(1);
      }
      profile.SwitchType(typeid(KindB));
      Advance(2);
      profile.ExitType();
    }
    profile.EndFrame();
    profile.AddLastFrameToSection(7);
  };
  frame();  // the types get their slots
  // Read after the first frame, so whatever the new types and the new section needed is not
  // counted.
  const uint64_t before = bench::AllocationCount();
  for (int i = 0; i < 1000; ++i) frame();
  EXPECT_EQ(bench::AllocationCount() - before, 0u);
  EXPECT_EQ(profile.wholeRun().frames.count(), 1001u);
}

// The engine's own frame: its phases add up to the frame, behaviours are
// told apart by type, and stepping a frame allocates nothing in the profile.
class SpinsInUpdate : public engine::Behaviour {
 public:
  // This class and the next each override a different callback, so the engine test sees types
  // recorded from both Update and LateUpdate.
  void Update() override { ++updates; }
  int updates = 0;
};
class SpinsInLateUpdate : public engine::Behaviour {
 public:
  void LateUpdate() override { ++lateUpdates; }
  int lateUpdates = 0;
};

TEST(FrameProfileInEngine, TheEnginesPhasesAddUpToItsFrameAndBehavioursGoByType) {
  engine::TestHost host;
  auto& a = engine::GameObject::Create("A");
  a.AddComponent<SpinsInUpdate>();
  auto& b = engine::GameObject::Create("B");
  b.AddComponent<SpinsInLateUpdate>();
  host.Step(2);
  const FrameProfile& profile = host.engine().profile();
  uint64_t sum = 0;
  for (int i = 0; i < engine::kProfilePhaseCount; ++i) sum += profile.LastFrameNs(static_cast<ProfilePhase>(i));
  EXPECT_EQ(sum, profile.LastFrameTotalNs());
  EXPECT_EQ(profile.wholeRun().frames.count(), 2u);
  std::vector<std::string> names;
  // The names are searched for a substring because the text of a type's name depends on the
  // toolchain. Neither class name contains the other, so one entry cannot satisfy both searches.
  for (int i = 0; i < profile.typeCount(); ++i) names.push_back(profile.TypeName(i));
  EXPECT_NE(std::find_if(names.begin(), names.end(),
                         [](const std::string& n) { return n.find("SpinsInUpdate") != std::string::npos; }),
            names.end());
  EXPECT_NE(std::find_if(names.begin(), names.end(),
                         [](const std::string& n) { return n.find("SpinsInLateUpdate") != std::string::npos; }),
            names.end());
  EXPECT_EQ(FrameProfile::Current(), nullptr);  // only while a frame is under way
}

}  // namespace
