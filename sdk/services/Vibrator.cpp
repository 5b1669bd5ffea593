/*
 * Implements three vibrators of growing ability: the engine's simple one, one with millisecond
 * timings, and one with amplitude effects. Init has to run first, because it sets IsSupported, and
 * the two Android classes refuse to vibrate without it. Both take their timings from PatternOf, so
 * a change there alters both.
 */
#include "sdk/services/Vibrator.h"

#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Vibration {

std::shared_ptr<Platform::IVibrator> Vibrator::Service() { return Platform::ServiceSlot<Platform::IVibrator>::Get(); }

void Vibrator::Init() { IsSupported = true; }

// The type is ignored: the engine's vibration has just one form.
bool Vibrator::Vibrate(VibrationType) { return Vibrate(); }

bool Vibrator::Vibrate() {
  if (auto s = Service()) s->EngineVibrate();
  return true;
}

// Timings are in milliseconds. A single entry is one vibration; a pattern alternates pause and
// vibration, pause first, so {0, 15, 60, 15} starts at once, vibrates 15, rests 60 and vibrates 15
// again.
AndroidVibrator::Pattern AndroidVibrator::PatternOf(VibrationType type) {
  switch (type) {
    case VibrationType::SelectionChange: return {{15}, false};
    case VibrationType::ImpactLight: return {{20}, false};
    case VibrationType::ImpactMedium: return {{30}, false};
    case VibrationType::ImpactHeavy: return {{40}, false};
    case VibrationType::NotificationSuccess: return {{0, 15, 60, 15}, true};
    case VibrationType::NotificationWarning: return {{0, 15, 120, 15}, true};
    case VibrationType::NotificationFailure: return {{0, 15, 50, 15, 50, 20}, true};
    case VibrationType::EngineVibrate: return {{1000}, false};
  }
  // Reached by a value outside the enum, which then feels like ImpactMedium.
  return {{30}, false};
}

void AndroidVibrator::Init() {
  auto service = Service();
  bool activity = service && service->HasCurrentActivity();
  // Kept just when there is both an activity and a vibrator service; otherwise cleared, so running
  // Init again also drops an earlier service.
  vibratorService_ = activity && service->HasVibratorService() ? service : nullptr;
  IsSupported = vibratorService_ != nullptr;
}

bool AndroidVibrator::Vibrate(VibrationType type) {
  if (!IsSupported || !vibratorService_) return false;
  Pattern p = PatternOf(type);
  if (p.isPattern) {
    // -1 is Android's "do not repeat"; an index of 0 or more would loop from that entry.
    vibratorService_->Vibrate(p.timings, -1);
  } else {
    vibratorService_->Vibrate(p.timings.front());
  }
  return true;
}

void AndroidVibrator::Cancel() {
  if (IsSupported && vibratorService_) vibratorService_->Cancel();
}

Platform::VibrationEffect AndroidVibratorAdvanced::EffectOf(VibrationType type) {
  Pattern p = PatternOf(type);
  Platform::VibrationEffect effect;
  effect.timings = p.timings;
  if (!p.isPattern) {
    effect.kind = Platform::VibrationEffect::Kind::OneShot;
    effect.amplitudes = {Amplitude};
    return effect;
  }
  effect.kind = Platform::VibrationEffect::Kind::Waveform;
  effect.repeat = -1;
  // Gives one amplitude per timing, as a waveform needs: even entries are pauses and get 0, odd
  // ones get Amplitude, so four timings yield 0, Amplitude, 0, Amplitude.
  for (size_t i = 0; i < p.timings.size(); ++i) effect.amplitudes.push_back(i % 2 == 0 ? 0 : Amplitude);
  return effect;
}

void AndroidVibratorAdvanced::Init() {
  // Runs first because it fills vibratorService_, which the checks below query. Its IsSupported is
  // then narrowed: a device that vibrates but lacks effects counts as unsupported here, and
  // VibrationManager::Init falls back to AndroidVibrator.
  AndroidVibrator::Init();
  sdk = vibratorService_ ? vibratorService_->SdkInt() : 0;
  hasEffectClass_ = vibratorService_ && sdk >= MinSdkForAdvanced && vibratorService_->HasVibrationEffectClass();
  hasAttributes_ = hasEffectClass_ && sdk >= MinSdkForAttributes;
  IsSupported = hasEffectClass_;
}

bool AndroidVibratorAdvanced::Vibrate(VibrationType type) {
  if (!IsSupported || !vibratorService_) return false;
  Platform::VibrationEffect effect = EffectOf(type);
  bool withAttributes = hasAttributes_ && sdk >= MinSdkForVibrateWithAttributes;
  vibratorService_->Vibrate(effect, withAttributes ? &attributes_ : nullptr);
  return true;
}

}  // namespace Tidekit::Vibration
