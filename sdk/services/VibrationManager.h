#pragma once
// VibrationManager: short haptic taps by kind, on whatever vibrator the
// device has: vibration effects at a fixed amplitude where the platform
// has them, plain millisecond vibrations otherwise, and finally the engine's
// simple vibration. A settings object (Settings/VibrationManager), started
// on first use. The user's on/off choice is the encrypted bool "Vibration".
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"
#include "sdk/services/Vibrator.h"

namespace Tidekit::Vibration {

class VibrationManager : public SettingsObject<VibrationManager> {
 public:
  static constexpr std::string_view ClassName = "VibrationManager";
  static constexpr std::string_view VibrationKey = "Vibration";

  /// Start-up: the saved choice, then the best supported vibrator.
  void Init() override;

  /// Whether vibrations are made (setting it changes only this run).
  bool Enable = true;
  /// Enable when nothing is saved.
  bool enableDefault = true;
  AndroidVibratorType androidVibrator = AndroidVibratorType::Advanced;
  iOSVibratorType iosVibrator = iOSVibratorType::Advanced;

  /// Saves the choice and applies it.
  void SetEnable(bool enable);
  /// A vibrator is set and it is supported.
  [[nodiscard]] bool IsSupported() const;
  /// When enabled, the vibrator's vibration of `type`; otherwise false.
  bool Vibrate(VibrationType type);
  void Cancel();
  /// Installs `vibrator` (its Init runs); a warning names it when it is not
  /// supported. Returns whether it is.
  bool SetVibrator(std::unique_ptr<Vibrator> vibrator);
  /// The class name of the vibrator in use, or "None".
  [[nodiscard]] std::string GetVibratorName() const;
  [[nodiscard]] Vibrator* vibrator() const { return vibrator_.get(); }

  friend void from_json(const nlohmann::json& j, VibrationManager& m);

 private:
  std::unique_ptr<Vibrator> vibrator_;
};

}  // namespace Tidekit::Vibration
