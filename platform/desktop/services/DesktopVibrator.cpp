/*
 * Turns a recorded vibration into one strength for the window's nudge and installs the vibrator in
 * the SDK's service slot. The strength is the sum of milliseconds × amplitude over the pulses,
 * divided by that of the heavy impact, 40 × 45 = 1800. A single 20 ms pulse at 45 gives 900 / 1800
 * = 0.5.
 */
#include "platform/desktop/services/DesktopVibrator.h"

#include <algorithm>

#include "sdk/platform/ServiceSlot.h"

namespace platform {
namespace {

// The SDK's heavy impact: 40 ms at amplitude 45 is strength 1.
constexpr double kHeavyImpactMs = 40.0;
constexpr double kSdkAmplitude = 45.0;

// Sum of milliseconds × amplitude over the pulses of `r`.
double PulseEnergy(const VibrationRecord& r) {
  double energy = 0;
  switch (r.kind) {
    case VibrationRecord::Kind::Milliseconds:
      for (int64_t ms : r.timings) energy += static_cast<double>(std::max<int64_t>(0, ms)) * kSdkAmplitude;
      break;
    case VibrationRecord::Kind::Pattern:  // wait, pulse, wait, pulse, ...
      // Even entries are pauses, so {100, 20, 50, 40} adds (20 + 40) × 45 = 2700.
      for (size_t i = 1; i < r.timings.size(); i += 2)
        energy += static_cast<double>(std::max<int64_t>(0, r.timings[i])) * kSdkAmplitude;
      break;
    case VibrationRecord::Kind::OneShotEffect:
    case VibrationRecord::Kind::WaveformEffect:
      for (size_t i = 0; i < r.timings.size(); ++i) {
        // A timing with no matching amplitude counts as silent.
        const int amplitude = i < r.amplitudes.size() ? std::clamp(r.amplitudes[i], 0, 255) : 0;
        energy += static_cast<double>(std::max<int64_t>(0, r.timings[i])) * amplitude;
      }
      break;
    case VibrationRecord::Kind::Engine: energy = 1000.0 * kSdkAmplitude; break;
    case VibrationRecord::Kind::Cancel: energy = 0; break;
  }
  return energy;
}

}  // namespace

float DesktopVibrator::NudgeStrength(const VibrationRecord& record) {
  const double energy = PulseEnergy(record);
  // Comes before the repeat test, so a repeating record without a pulse still gives 0.
  if (energy <= 0) return 0;
  const bool repeats = record.repeat >= 0 && (record.kind == VibrationRecord::Kind::Pattern ||
                                              record.kind == VibrationRecord::Kind::WaveformEffect);
  if (repeats) return kMaxNudgeStrength;
  // 40 ms at amplitude 255 gives 10200 / 1800, about 5.7, and is cut to 2.
  return static_cast<float>(std::min<double>(kMaxNudgeStrength, energy / (kHeavyImpactMs * kSdkAmplitude)));
}

std::shared_ptr<DesktopVibrator> DesktopVibrator::Install() {
  auto vibrator = std::make_shared<DesktopVibrator>();
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IVibrator>::Install(vibrator);
  return vibrator;
}

}  // namespace platform
