#pragma once
// RecordingVibrator: a vibrator service that makes no vibration but records
// each one it is asked for (kind, timings, amplitudes, attributes) and hands
// it to an optional listener. It presents itself as a device of a chosen API
// level; the headless runs and the tests use it, the desktop builds its
// stand-in on it. A long run asks for a vibration on most frames of tool
// contact, so only the latest records are kept (a ring of `keep`), with a
// count of all of them: its memory stays the same however long the run.
#include <cstddef>
#include <cstdint>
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
  /// Records kept by default: far more than any test looks at.
  static constexpr size_t kKeptRecords = 256;

  explicit RecordingVibrator(int apiLevel = 33, size_t keep = kKeptRecords)
      : apiLevel_(apiLevel), keep_(keep > 0 ? keep : 1) {}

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
  /// The latest records (at most `keep`), oldest first.
  [[nodiscard]] std::vector<VibrationRecord> Records() const;
  /// Every vibration and cancel asked for since the start or the last
  /// ClearRecords, including those no longer kept.
  [[nodiscard]] uint64_t RecordCount() const;
  void ClearRecords();

 private:
  void Add(const VibrationRecord& record);
  int apiLevel_;
  size_t keep_;
  mutable std::mutex mutex_;
  // A ring once full: the oldest record sits at next_ and is overwritten
  // next (copy-assigned, so its vectors' storage is reused).
  std::vector<VibrationRecord> records_;
  size_t next_ = 0;
  uint64_t count_ = 0;
  std::function<void(const VibrationRecord&)> listener_;
};

}  // namespace platform
