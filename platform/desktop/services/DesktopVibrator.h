#pragma once
// DesktopVibrator: the phone's vibrator on the desktop, a device of API level
// 33. It records each vibration it is asked for and hands it to the window
// backend (SetCueListener), which shows it as a short nudge of the picture;
// a headless run sets no listener and shows nothing.
#include <memory>

#include "platform/headless/services/RecordingVibrator.h"

namespace platform {

class DesktopVibrator final : public RecordingVibrator {
 public:
  static constexpr int kApiLevel = 33;
  DesktopVibrator() : RecordingVibrator(kApiLevel) {}

  /// Where each vibration goes as it is made (the window's haptic cue).
  void SetCueListener(std::function<void(const VibrationRecord&)> listener) { SetListener(std::move(listener)); }

  /// How strong `record` is, for the window's nudge: 1 for the SDK's
  /// heavy impact (a 40 ms pulse at amplitude 45), in proportion to the
  /// pulses' milliseconds × amplitude (pulses without an amplitude count at
  /// 45), at most kMaxNudgeStrength (also for a repeating pattern and the
  /// engine's one-second buzz); 0 for a cancel.
  [[nodiscard]] static float NudgeStrength(const VibrationRecord& record);
  static constexpr float kMaxNudgeStrength = 2.0f;

  /// Makes a DesktopVibrator the SDK's vibrator service.
  static std::shared_ptr<DesktopVibrator> Install();
};

}  // namespace platform
