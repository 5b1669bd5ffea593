#pragma once
// DesktopVibrator: the phone's vibrator on the desktop, a device of API level
// 33. It records each vibration it is asked for and hands it to the window
// backend (SetCueListener), which may show a small haptic cue.
#include <memory>

#include "platform/headless/services/RecordingVibrator.h"

namespace platform {

class DesktopVibrator final : public RecordingVibrator {
 public:
  static constexpr int kApiLevel = 33;
  DesktopVibrator() : RecordingVibrator(kApiLevel) {}

  /// Where each vibration goes as it is made (the window's haptic cue).
  void SetCueListener(std::function<void(const VibrationRecord&)> listener) { SetListener(std::move(listener)); }

  /// Makes a DesktopVibrator the SDK's vibrator service.
  static std::shared_ptr<DesktopVibrator> Install();
};

}  // namespace platform
