/*
 * Picks a vibrator at start-up and hands vibration requests to it while Enable is set. Init loads
 * the saved choice, then tries candidates from the richest to the plainest and keeps the result in
 * vibrator_, which SetVibrator can replace later. Until one of the two has run there is no
 * vibrator, and Vibrate returns false.
 */
#include "sdk/services/VibrationManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/core/JsonFields.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Vibration {

void from_json(const nlohmann::json& j, VibrationManager& m) {
  const JsonFields::Reader read(j, "VibrationManager");
  read("enableDefault", m.enableDefault);
  read.Enum("androidVibrator", m.androidVibrator,
            {{"Normal", AndroidVibratorType::Normal},
             {"Advanced", AndroidVibratorType::Advanced},
             {"Others", AndroidVibratorType::Others}});
  read.Enum("iosVibrator", m.iosVibrator,
            {{"Normal", iOSVibratorType::Normal},
             {"Advanced", iOSVibratorType::Advanced},
             {"Others", iOSVibratorType::Others}});
}

void VibrationManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
  // enableDefault counts only at this moment, so the settings must have been read before Init.
  Enable = IOUtility::EncryptedPrefs::LoadEncryptedBool(VibrationKey, enableDefault);
  if (androidVibrator == AndroidVibratorType::Advanced) {
    auto advanced = std::make_unique<AndroidVibratorAdvanced>();
    advanced->Init();
    vibrator_ = std::move(advanced);
  }
  // Unless androidVibrator is Advanced, a supported vibrator installed through SetVibrator before
  // Init is kept here.
  if (vibrator_ && vibrator_->IsSupported) return;
  // Normal, a device without vibration effects, or a vibrator meant to come
  // from outside (Others) that has not come: the plain platform vibrator,
  // then the engine's own.
  if (SetVibrator(std::make_unique<AndroidVibrator>())) return;
  // SetVibrator installs even an unsupported candidate, so this one replaces the AndroidVibrator
  // just refused. The base Init sets IsSupported unconditionally, which ends the search.
  SetVibrator(std::make_unique<Vibrator>());
}

void VibrationManager::SetEnable(bool enable) {
  IOUtility::EncryptedPrefs::SaveEncryptedBool(VibrationKey, enable);
  Enable = enable;
}

bool VibrationManager::IsSupported() const { return vibrator_ && vibrator_->IsSupported; }

bool VibrationManager::Vibrate(VibrationType type) {
  if (!Enable || !vibrator_) return false;
  return vibrator_->Vibrate(type);
}

void VibrationManager::Cancel() {
  // Does nothing once Enable is false, so a running vibration has to be cancelled before
  // SetEnable(false).
  if (Enable && vibrator_) vibrator_->Cancel();
}

bool VibrationManager::SetVibrator(std::unique_ptr<Vibrator> vibrator) {
  if (!vibrator) return false;
  // Has to come before IsSupported is read, since Init is what sets it.
  vibrator->Init();
  bool supported = vibrator->IsSupported;
  if (!supported) engine::Log::Warning("The vibrator is not supported: " + std::string(vibrator->ClassName()));
  vibrator_ = std::move(vibrator);
  return supported;
}

std::string VibrationManager::GetVibratorName() const {
  return vibrator_ ? std::string(vibrator_->ClassName()) : std::string("None");
}

}  // namespace Tidekit::Vibration
