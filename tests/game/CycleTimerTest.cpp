// The cycle timer fires on its first check, then once per cycle; reaching
// exactly zero is not yet below it.
#include <gtest/gtest.h>

#include "game/core/CycleTimer.h"

namespace {

TEST(CycleTimerTest, HalfSecondCheckedInQuarterSteps) {
  auto timer = Velmora::CycleTimer::Create(0.5f);
  std::vector<bool> fired;
  for (int i = 0; i < 7; ++i) fired.push_back(timer.Check(0.25f));
  EXPECT_EQ(fired, (std::vector<bool>{true, false, false, true, false, false, true}));
  timer.Add(1.0f);
  EXPECT_TRUE(timer.IsCycle());
  EXPECT_FALSE(timer.IsCycle());
  EXPECT_FLOAT_EQ(timer.Timer, 0.5f);
}

}  // namespace
