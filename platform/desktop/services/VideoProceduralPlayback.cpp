/*
 * Turns a clip name into a looping animation computed on demand. The constructor hashes the name
 * once into hue, length and shape; FrameAt then derives a frame from those and the time alone, so
 * frames can be asked for in any order.
 */
#include "platform/desktop/services/VideoProceduralPlayback.h"

#include <cmath>
#include <cstdint>

#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Desktop {
namespace {

// 32-bit FNV-1a. Unsigned overflow wraps by definition, so a name hashes alike on each run, which
// std::hash does not promise.
uint32_t Fnv1a(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

/// Hue in degrees, saturation and value 0..1.
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  // fmod keeps the sign, so a hue of -30 stays -30 and the next line makes it 330.
  h = std::fmod(h, 360.0f);
  if (h < 0) h += 360.0f;
  const float c = v * s;
  const float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
  const float m = v - c;
  float rr = 0, gg = 0, bb = 0;
  if (h < 60) {
    rr = c, gg = x;
  } else if (h < 120) {
    rr = x, gg = c;
  } else if (h < 180) {
    gg = c, bb = x;
  } else if (h < 240) {
    gg = x, bb = c;
  } else if (h < 300) {
    rr = x, bb = c;
  } else {
    rr = c, bb = x;
  }
  r = rr + m, g = gg + m, b = bb + m;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

ProceduralClip::ProceduralClip(const std::string& clipName) {
  const uint32_t h = Fnv1a(clipName);
  hue_ = static_cast<float>(h % 360);
  // Different bits of the hash feed each trait. A remainder of 15 gives 2.5 + 1.5 = 4.0 seconds.
  duration_ = 2.5 + static_cast<double>((h >> 9) % 16) / 10.0;  // 2.5 to 4.0 s
  roundShape_ = ((h >> 17) & 1) != 0;
}

Platform::VideoFrame ProceduralClip::FrameAt(double seconds) const {
  // Negative times count as the start. With a 2.5 second loop, 5.0 seconds is phase 0 again.
  const double phase = std::fmod(std::max(seconds, 0.0), duration_) / duration_;  // 0..1 over the loop
  Platform::VideoFrame f;
  // The colour drifts 60 degrees and back and pulses twice per loop.
  const float hue = hue_ + static_cast<float>(60.0 * std::sin(2 * kPi * phase));
  // Stays between 0.55 and 0.95, inside the range HsvToRgb expects.
  const float value = 0.75f + 0.2f * static_cast<float>(std::sin(4 * kPi * phase));
  HsvToRgb(hue, 0.55f, value, f.r, f.g, f.b);
  f.a = 1;
  // The first half sweeps the picture in, the second shows it whole.
  f.fillAmount = phase < 0.5 ? static_cast<float>(0.15 + 1.7 * phase) : 1.0f;
  f.sprite = roundShape_ ? "circle" : "rounded";
  return f;
}

std::shared_ptr<const Platform::IVideoSource> VideoProceduralPlayback::Open(const std::string& clipName) {
  if (clipName.empty()) return nullptr;
  return std::make_shared<ProceduralClip>(clipName);
}

std::shared_ptr<VideoProceduralPlayback> VideoProceduralPlayback::Install() {
  auto playback = std::make_shared<VideoProceduralPlayback>();
  Platform::ServiceSlot<Platform::IVideoPlayback>::Install(playback);
  return playback;
}

}  // namespace Tidekit::Desktop
