#pragma once
// IVibrator: the platform's vibrator service as the Android vibrator classes
// use it: the current activity and its "vibrator" system service, plain
// millisecond and pattern vibrations, vibration effects (API level 26 on),
// vibration attributes (33 on), and the engine's simple vibration. Install
// one with ServiceSlot<IVibrator>::Install. Main thread.
#include <cstdint>
#include <vector>

namespace Tidekit::Platform {

/// A vibration effect: a one-shot pulse or a waveform.
struct VibrationEffect {
  enum class Kind { OneShot, Waveform };
  Kind kind = Kind::OneShot;
  /// OneShot: one entry, the duration. Waveform: wait, pulse, wait, ... ms.
  std::vector<int64_t> timings;
  /// One per timing, 0 to 255 (0 for waits).
  std::vector<int> amplitudes;
  int repeat = -1;
};

/// Vibration attributes; only media usage is asked for.
struct VibrationAttributes {
  enum class Usage { Media };
  Usage usage = Usage::Media;
};

class IVibrator {
 public:
  virtual ~IVibrator() = default;
  [[nodiscard]] virtual bool HasCurrentActivity() const = 0;
  [[nodiscard]] virtual bool HasVibratorService() const = 0;
  /// The device's API level (SDK_INT).
  [[nodiscard]] virtual int SdkInt() const = 0;
  /// Whether the vibration-effect class can be taken (API level 26 on).
  [[nodiscard]] virtual bool HasVibrationEffectClass() const = 0;

  /// "vibrate"(milliseconds).
  virtual void Vibrate(int64_t milliseconds) = 0;
  /// "vibrate"(pattern, repeat): wait, on, wait, on, ... milliseconds.
  virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
  /// "vibrate"(effect), or "vibrate"(effect, attributes) when given.
  virtual void Vibrate(const VibrationEffect& effect, const VibrationAttributes* attributes) = 0;
  /// "cancel".
  virtual void Cancel() = 0;
  /// The engine's own simple vibration.
  virtual void EngineVibrate() = 0;
};

}  // namespace Tidekit::Platform
