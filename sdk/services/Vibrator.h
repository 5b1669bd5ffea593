#pragma once
// The vibrators behind VibrationManager. Vibrator is the engine's simple
// vibration; AndroidVibrator drives the platform's vibrator service with
// millisecond vibrations and patterns; AndroidVibratorAdvanced makes the
// same kinds as vibration effects at a fixed amplitude (API level 26 on).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sdk/platform/IVibrator.h"

namespace Tidekit::Vibration {

enum class VibrationType {
  SelectionChange = 0,
  ImpactLight = 1,
  ImpactMedium = 2,
  ImpactHeavy = 3,
  NotificationSuccess = 4,
  NotificationWarning = 5,
  NotificationFailure = 6,
  EngineVibrate = 7,
};

enum class AndroidVibratorType { Normal = 0, Advanced = 1, Others = 2 };
enum class iOSVibratorType { Normal = 0, Advanced = 1, Others = 2 };

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  [[nodiscard]] virtual std::string_view ClassName() const { return "Vibrator"; }
  virtual void Init();
  /// Makes the vibration of `type`; false when nothing could be made.
  virtual bool Vibrate(VibrationType type);
  virtual bool Vibrate();
  virtual void Cancel() {}

  bool IsSupported = true;

 protected:
  /// The installed vibrator service, or null.
  [[nodiscard]] static std::shared_ptr<Platform::IVibrator> Service();
};

class AndroidVibrator : public Vibrator {
 public:
  /// A kind's vibration: one duration, or a wait/pulse pattern.
  struct Pattern {
    std::vector<int64_t> timings;
    bool isPattern = false;
  };
  [[nodiscard]] static Pattern PatternOf(VibrationType type);

  [[nodiscard]] std::string_view ClassName() const override { return "AndroidVibrator"; }
  void Init() override;
  bool Vibrate(VibrationType type) override;
  bool Vibrate() override { return Vibrate(VibrationType::EngineVibrate); }
  void Cancel() override;

 protected:
  std::shared_ptr<Platform::IVibrator> vibratorService_;
};

class AndroidVibratorAdvanced : public AndroidVibrator {
 public:
  static constexpr int Amplitude = 45;
  static constexpr int MinSdkForAdvanced = 26;
  static constexpr int MinSdkForAttributes = 33;
  static constexpr int MinSdkForVibrateWithAttributes = 34;

  /// The effect a kind is made as.
  [[nodiscard]] static Platform::VibrationEffect EffectOf(VibrationType type);

  [[nodiscard]] std::string_view ClassName() const override { return "AndroidVibratorAdvanced"; }
  void Init() override;
  // The kind-less Vibrate stays the base's, which calls this one.
  using AndroidVibrator::Vibrate;
  bool Vibrate(VibrationType type) override;

  int sdk = 0;

 private:
  bool hasEffectClass_ = false;
  bool hasAttributes_ = false;
  Platform::VibrationAttributes attributes_{};
};

}  // namespace Tidekit::Vibration
