// The autoplay bot's choice, ad by ad, whether it watches a rewarded ad to
// its end: the first of a run always, then one left early in each run of
// `leaveRewardedEarlyOneIn`, the same for the same seed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/autoplay/AutoplayBot.h"

namespace gametest {
namespace {

using Velmora::Autoplay::AutoplayBot;
using Velmora::Autoplay::BotOptions;

std::vector<bool> Choices(int every, uint64_t seed, int ads) {
  BotOptions o;
  o.leaveRewardedEarlyOneIn = every;
  std::vector<bool> watched;
  for (int i = 0; i < ads; ++i) watched.push_back(AutoplayBot::WatchesRewardedToEnd(o, seed, i));
  return watched;
}

TEST(AutoplayAdChoice, OneOfEachRunIsLeftEarlyAfterTheFirstAdByTheSeed) {
  for (int every : {2, 3, 4}) {
    std::set<std::vector<bool>> distinct;
    for (uint64_t seed : {1ull, 2ull, 3ull, 7ull, 24301ull, 99ull}) {
      SCOPED_TRACE("every " + std::to_string(every) + ", seed " + std::to_string(seed));
      const std::vector<bool> w = Choices(every, seed, 1 + every * 5);
      EXPECT_TRUE(w[0]);
      for (int run = 0; run < 5; ++run) {
        int left = 0;
        for (int k = 0; k < every; ++k) left += w[1 + run * every + k] ? 0 : 1;
        EXPECT_EQ(left, 1) << "run " << run;
      }
      EXPECT_EQ(w, Choices(every, seed, 1 + every * 5));  // a seed replays its choices
      distinct.insert(w);
    }
    EXPECT_GT(distinct.size(), 1u);  // the seed moves the early one
  }
  EXPECT_EQ(Choices(0, 5, 8), std::vector<bool>(8, true));
}

}  // namespace
}  // namespace gametest
