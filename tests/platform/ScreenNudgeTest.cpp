// The window's stand-in for vibration: how strong each vibration the SDK
// makes is taken to be, and the nudge of the picture that follows from it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/desktop/render/ScreenNudge.h"
#include "platform/desktop/services/DesktopVibrator.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/VibrationManager.h"

using platform::DesktopVibrator;
using platform::VibrationRecord;
using platform::desktop::ScreenNudge;

namespace {

using Kind = VibrationRecord::Kind;

struct StrengthCase {
  const char* what;
  VibrationRecord record;
  float strength;
};

// A repeat of -1 means that the timings play once; the repeating case below passes 0.
VibrationRecord NudgeRecord(VibrationRecord::Kind kind, std::vector<int64_t> timings = {},
                            std::vector<int> amplitudes = {}, int repeat = -1) {
  VibrationRecord r;
  r.kind = kind;
  r.timings = std::move(timings);
  r.amplitudes = std::move(amplitudes);
  r.repeat = repeat;
  return r;
}

}  // namespace

TEST(ScreenNudge, EachVibrationIsAsStrongAsItsPulses) {
  // The expected values follow from pulse time times amplitude, with 40 ms at 45 as 1.0: 30 ms at
  // 45 is 1350 / 1800 = 0.75. In a pattern every second timing is a pulse, so {0, 15, 120, 15}
  // counts 30 ms. Records of plain milliseconds or patterns carry no amplitudes and are taken at
  // 45, while a waveform without them counts as nothing. Played once, the repeating pattern would
  // be 20 ms, or 0.5, but repeating takes it to the cap.
  const std::vector<StrengthCase> cases = {
      {"heavy impact", NudgeRecord(Kind::OneShotEffect, {40}, {45}), 1.0f},
      {"medium impact", NudgeRecord(Kind::OneShotEffect, {30}, {45}), 0.75f},
      {"light impact", NudgeRecord(Kind::OneShotEffect, {20}, {45}), 0.5f},
      {"twice the amplitude", NudgeRecord(Kind::OneShotEffect, {20}, {90}), 1.0f},
      {"success waveform: only the pulses count", NudgeRecord(Kind::WaveformEffect, {0, 15, 60, 15}, {0, 45, 0, 45}),
       0.75f},
      {"plain milliseconds at the SDK's amplitude", NudgeRecord(Kind::Milliseconds, {30}), 0.75f},
      {"pattern: wait, pulse, wait, pulse", NudgeRecord(Kind::Pattern, {0, 15, 120, 15}), 0.75f},
      {"a long buzz is capped", NudgeRecord(Kind::OneShotEffect, {500}, {255}), DesktopVibrator::kMaxNudgeStrength},
      {"the engine's one-second buzz", NudgeRecord(Kind::Engine), DesktopVibrator::kMaxNudgeStrength},
      {"a repeating pattern", NudgeRecord(Kind::Pattern, {0, 10, 10, 10}, {}, 0), DesktopVibrator::kMaxNudgeStrength},
      {"cancel", NudgeRecord(Kind::Cancel), 0.0f},
      {"negative timings are nothing", NudgeRecord(Kind::OneShotEffect, {-40}, {45}), 0.0f},
      {"a waveform without amplitudes", NudgeRecord(Kind::WaveformEffect, {0, 40}, {}), 0.0f},
  };
  for (const StrengthCase& c : cases) EXPECT_FLOAT_EQ(DesktopVibrator::NudgeStrength(c.record), c.strength) << c.what;
}

TEST(ScreenNudge, AStrongerVibrationShakesFurtherAndLonger) {
  for (float strength : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(strength);
    ScreenNudge nudge;
    nudge.Kick(strength);
    EXPECT_FLOAT_EQ(nudge.amplitude(), strength * ScreenNudge::kPixelsPerStrength);
    const double duration = ScreenNudge::DurationFor(strength);
    EXPECT_GE(duration, 0.1);
    EXPECT_LE(duration, 0.3 + 1e-9);
    // It dies down steadily, never leaves its amplitude, and is over at
    // its end.
    float before = nudge.amplitude();
    // An offset stuck at zero would pass the upper bound below, so at least one sample has to be
    // clearly off centre.
    bool moved = false;
    // The small margin stops rounding from adding a step: a duration of 0.1 s takes 12 steps of
    // 1/120 s, not 13.
    for (double t = 0; t + 1e-9 < duration; t += 1.0 / 120.0) {
      const ScreenNudge::Offset o = nudge.offset();
      EXPECT_LE(std::hypot(o.x, o.y), nudge.amplitude() + 1e-4f);
      moved = moved || std::hypot(o.x, o.y) > 0.5f;
      nudge.Advance(1.0 / 120.0);
      EXPECT_LE(nudge.amplitude(), before);
      before = nudge.amplitude();
    }
    EXPECT_TRUE(moved);
    // The steps may add up to a hair less than the duration, so this one carries the nudge past
    // its end.
    nudge.Advance(0.001);
    EXPECT_FALSE(nudge.active());
    EXPECT_FLOAT_EQ(nudge.offset().x, 0.0f);
    EXPECT_FLOAT_EQ(nudge.offset().y, 0.0f);
  }
  EXPECT_LT(ScreenNudge::DurationFor(0.5f), ScreenNudge::DurationFor(1.0f));
  EXPECT_LT(ScreenNudge::DurationFor(1.0f), ScreenNudge::DurationFor(2.0f));
}

TEST(ScreenNudge, AWeakTapDoesNotCutAStrongShakeShortAndACancelEndsIt) {
  ScreenNudge nudge;
  nudge.Kick(2.0f);
  nudge.Advance(0.05);
  // The amplitude has already faded by now, so the tap is compared with what is left of the shake
  // and not with its first strength.
  const float strong = nudge.amplitude();
  nudge.Kick(0.5f);  // a light tap while the heavy shake is large
  EXPECT_FLOAT_EQ(nudge.amplitude(), strong);
  nudge.Advance(0.2);
  nudge.Kick(1.0f);  // once the shake has died down, a new one starts
  // The new kick replaces the rest of the old one; added together, they would exceed this value.
  EXPECT_FLOAT_EQ(nudge.amplitude(), ScreenNudge::kPixelsPerStrength);
  nudge.Cancel();
  EXPECT_FALSE(nudge.active());
  // Nothing is active after Cancel, so these two calls would show if either started a nudge. NaN
  // needs its own check because every ordered comparison with it is false, so a test such as
  // strength <= 0 lets it through.
  nudge.Kick(0.0f);
  nudge.Kick(std::nanf(""));
  EXPECT_FALSE(nudge.active());
  nudge.Kick(50.0f);  // taken as the strongest
  EXPECT_FLOAT_EQ(nudge.amplitude(), ScreenNudge::kMaxStrength * ScreenNudge::kPixelsPerStrength);
}

TEST(ScreenNudge, TheSdksImpactsReachTheWindowsListenerAsTheirStrengths) {
  // The game's vibration requests go through the SDK's manager to the
  // desktop vibrator, which hands each one to the window.
  Tidekit::testing::SdkTestHost sdk;
  auto vibrator = DesktopVibrator::Install();
  std::vector<float> strengths;
  // The listener writes to a local vector by reference, so it is taken off again below before the
  // vector goes away.
  vibrator->SetCueListener([&](const VibrationRecord& r) { strengths.push_back(DesktopVibrator::NudgeStrength(r)); });
  auto& vibration = Tidekit::Vibration::VibrationManager::Instance();
  using Tidekit::Vibration::VibrationType;
  for (VibrationType type : {VibrationType::ImpactLight, VibrationType::ImpactMedium, VibrationType::ImpactHeavy})
    EXPECT_TRUE(vibration.Vibrate(type));
  // The strengths are compared exactly, which works because all three are exact in binary. Nothing
  // is stepped in between, so each cue must arrive during its Vibrate call, and in call order.
  EXPECT_EQ(strengths, (std::vector<float>{0.5f, 0.75f, 1.0f}));
  vibrator->SetCueListener(nullptr);
  // Empties the process-wide slot so that later tests do not find this vibrator.
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IVibrator>::Clear();
}
