#include "platform/headless/services/RecordingVibrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::RecordingVibrator;
using platform::VibrationRecord;

std::vector<std::string> RecordTexts(const RecordingVibrator& v) {
  std::vector<std::string> out;
  for (const VibrationRecord& r : v.Records()) out.push_back(r.ToString());
  return out;
}

// A long run vibrates on most frames of tool contact: the recorder keeps the
// latest few in the order they came, counts them all, and its listener still
// hears every one.
TEST(RecordingVibratorTest, KeepsTheLatestRecordsInOrderAndCountsThemAll) {
  struct Case {
    int vibrations;
    std::vector<std::string> kept;
  };
  for (const Case& c : {Case{0, {}}, Case{2, {"ms 1", "ms 2"}}, Case{3, {"ms 1", "ms 2", "ms 3"}},
                        Case{4, {"ms 2", "ms 3", "ms 4"}}, Case{8, {"ms 6", "ms 7", "ms 8"}}}) {
    SCOPED_TRACE(c.vibrations);
    RecordingVibrator v(33, 3);
    int heard = 0;
    v.SetListener([&heard](const VibrationRecord&) { ++heard; });
    for (int k = 1; k <= c.vibrations; ++k) v.Vibrate(static_cast<int64_t>(k));
    EXPECT_EQ(RecordTexts(v), c.kept);
    EXPECT_EQ(v.RecordCount(), static_cast<uint64_t>(c.vibrations));
    EXPECT_EQ(heard, c.vibrations);
  }
}

TEST(RecordingVibratorTest, ClearingAFullRingStartsItAfresh) {
  RecordingVibrator v(33, 2);
  v.Vibrate(std::vector<int64_t>{0, 15, 60, 15}, -1);
  v.Cancel();
  v.EngineVibrate();
  v.ClearRecords();
  EXPECT_TRUE(v.Records().empty());
  EXPECT_EQ(v.RecordCount(), 0u);
  v.Vibrate(int64_t{40});
  v.Cancel();
  v.Vibrate(int64_t{20});
  EXPECT_EQ(RecordTexts(v), (std::vector<std::string>{"cancel", "ms 20"}));
}

}  // namespace
