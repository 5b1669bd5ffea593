#pragma once
// RecordingVibrator: a vibrator service that makes no vibration but records
// each one it is asked for (kind, timings, amplitudes, attributes) and hands
// it to an optional listener. It presents itself as a device of a chosen API
// level; the headless runs and the tests use it, the desktop builds its
// stand-in on it.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/platform/IVibrator.h"

namespace platform {

struct VibrationRecord {
  enum class Kind { Milliseconds, Pattern, OneShotEffect, WaveformEffect, Cancel, Engine };
  Kind kind = Kind::Milliseconds;
  std::vector<int64_t> timings;
  std::vector<int> amplitudes;
  int repeat = -1;
  bool withAttributes = false;
  /// "ms 40", "pattern 0,15,60,15", "effect 40@45", "waveform 0@0,15@45", ...
  [[nodiscard]] std::string ToString() const;
};

class RecordingVibrator : public Tidekit::Platform::IVibrator {
 public:
  explicit RecordingVibrator(int apiLevel = 33) : apiLevel_(apiLevel) {}

  bool hasActivity = true;
  bool hasService = true;

  [[nodiscard]] bool HasCurrentActivity() const override { return hasActivity; }
  [[nodiscard]] bool HasVibratorService() const override { return hasService; }
  [[nodiscard]] int SdkInt() const override { return apiLevel_; }
  [[nodiscard]] bool HasVibrationEffectClass() const override { return apiLevel_ >= 26; }
  void Vibrate(int64_t milliseconds) override;
  void Vibrate(const std::vector<int64_t>& pattern, int repeat) override;
  void Vibrate(const Tidekit::Platform::VibrationEffect& effect,
               const Tidekit::Platform::VibrationAttributes* attributes) override;
  void Cancel() override;
  void EngineVibrate() override;

  /// Called with each record, on the caller's thread.
  void SetListener(std::function<void(const VibrationRecord&)> listener);
  [[nodiscard]] std::vector<VibrationRecord> Records() const;
  void ClearRecords();

 private:
  void Add(VibrationRecord record);
  int apiLevel_;
  mutable std::mutex mutex_;
  std::vector<VibrationRecord> records_;
  std::function<void(const VibrationRecord&)> listener_;
};

}  // namespace platform
