#include "platform/desktop/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform::desktop {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = ClipSynth::kSampleRate;

// A small deterministic noise source: the same clip every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoff) : a_(1.0 - std::exp(-kTau * cutoff / kRate)) {}
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0;
};

using Buffer = std::vector<double>;

Buffer Make(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0); }
double T(size_t i) { return static_cast<double>(i) / kRate; }

// Short attack and release ramps so a clip never starts or stops on a jump.
void Ramp(Buffer& b, double attack = 0.003, double release = 0.01) {
  size_t a = std::min(b.size(), static_cast<size_t>(attack * kRate));
  size_t r = std::min(b.size(), static_cast<size_t>(release * kRate));
  for (size_t i = 0; i < a; ++i) b[i] *= static_cast<double>(i) / static_cast<double>(a);
  for (size_t i = 0; i < r; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(r);
}

// A sine whose frequency follows `freq(t)`, phase-continuous.
void AddSweep(Buffer& b, size_t start, double seconds, const std::function<double(double)>& freq,
              const std::function<double(double)>& amp) {
  double phase = 0;
  size_t n = std::min(b.size() - std::min(b.size(), start), static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) {
    double t = T(i);
    phase += kTau * freq(t) / kRate;
    b[start + i] += std::sin(phase) * amp(t);
  }
}

Buffer Snip() {  // two quick blade clicks
  Buffer b = Make(0.16);
  Noise noise(11);
  for (double at : {0.0, 0.055}) {
    size_t s = static_cast<size_t>(at * kRate);
    double prev = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.045 * kRate) && s + i < b.size(); ++i) {
      double n = noise.Next();
      double hp = n - prev;  // crude high-pass: bright metal
      prev = n;
      b[s + i] += hp * std::exp(-T(i) * 90.0);
    }
    AddSweep(b, s, 0.04, [](double) { return 3400.0; }, [](double t) { return 0.35 * std::exp(-t * 120.0); });
  }
  return b;
}

Buffer Whirr() {  // the drill: a buzzing motor that wobbles
  Buffer b = Make(1.0);
  Noise noise(23);
  LowPass lp(2500);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    double f = 170.0 + 25.0 * std::sin(kTau * 7.0 * t);
    phase += f / kRate;
    double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
    b[i] = lp(0.6 * saw + 0.25 * noise.Next()) * (0.8 + 0.2 * std::sin(kTau * 31.0 * t));
  }
  return b;
}

Buffer Hum() {  // the laser: whole cycles in exactly one second, so it loops
  Buffer b = Make(1.0);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    double tremolo = 0.75 + 0.25 * std::sin(kTau * 6.0 * t);
    b[i] = tremolo * (0.6 * std::sin(kTau * 220.0 * t) + 0.3 * std::sin(kTau * 440.0 * t) +
                      0.12 * std::sin(kTau * 1320.0 * t));
  }
  return b;
}

Buffer Pop() {  // a wax flake coming away
  Buffer b = Make(0.14);
  AddSweep(b, 0, 0.14, [](double t) { return 200.0 + 900.0 * std::exp(-t * 40.0); },
           [](double t) { return std::exp(-t * 30.0); });
  return b;
}

Buffer Chime() {  // a coin: two bright bell notes
  Buffer b = Make(0.6);
  for (auto [at, f] : {std::pair{0.0, 987.8}, std::pair{0.08, 1318.5}}) {
    size_t s = static_cast<size_t>(at * kRate);
    AddSweep(b, s, 0.5, [f = f](double) { return f; }, [](double t) { return 0.55 * std::exp(-t * 7.0); });
    AddSweep(b, s, 0.3, [f = f](double) { return f * 2.76; }, [](double t) { return 0.15 * std::exp(-t * 14.0); });
  }
  return b;
}

Buffer Crack() {  // hard wax breaking: a dry crack over a low knock
  Buffer b = Make(0.32);
  Noise noise(37);
  LowPass lp(3000);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    double crackle = (noise.Next() > 0.7 ? 1.0 : 0.0) * std::exp(-t * 12.0);
    b[i] = lp(noise.Next()) * std::exp(-t * 28.0) + 0.4 * crackle * noise.Next();
  }
  AddSweep(b, 0, 0.2, [](double t) { return 90.0 - 40.0 * t; }, [](double t) { return 0.6 * std::exp(-t * 25.0); });
  return b;
}

Buffer Squelch() {  // wet gore: a low squish with bubbles
  Buffer b = Make(0.45);
  Noise noise(41);
  LowPass lp(700);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    double bubbles = 0.6 + 0.4 * std::sin(kTau * (18.0 + 30.0 * t) * t);
    b[i] = lp(noise.Next()) * 2.5 * bubbles * std::exp(-t * 6.0);
  }
  AddSweep(b, 0, 0.4, [](double t) { return 320.0 * std::exp(-t * 5.0) + 60.0; },
           [](double t) { return 0.5 * std::exp(-t * 8.0); });
  return b;
}

Buffer Sparkle() {  // gold: a shower of high pings
  Buffer b = Make(0.7);
  Noise noise(53);
  for (int k = 0; k < 9; ++k) {
    double at = 0.05 * k + 0.01 * (noise.Next() + 1.0);
    double f = 2200.0 + 900.0 * (noise.Next() + 1.0);
    AddSweep(b, static_cast<size_t>(at * kRate), 0.18, [f](double) { return f; },
             [k](double t) { return (0.5 - 0.035 * k) * std::exp(-t * 30.0); });
  }
  return b;
}

Buffer Thud() {  // a hit: a dull low knock
  Buffer b = Make(0.22);
  AddSweep(b, 0, 0.22, [](double t) { return 45.0 + 110.0 * std::exp(-t * 30.0); },
           [](double t) { return std::exp(-t * 18.0); });
  Noise noise(61);
  LowPass lp(1200);
  for (size_t i = 0; i < static_cast<size_t>(0.02 * kRate); ++i) b[i] += 0.4 * lp(noise.Next()) * (1.0 - T(i) / 0.02);
  return b;
}

Buffer Hiss() {  // the hose: soft noise whose tail is cross-faded into its head
  const double loop = 1.0, fade = 0.1;
  Buffer raw = Make(loop + fade);
  Noise noise(71);
  LowPass lp(5000), lp2(800);
  for (double& s : raw) {
    double n = noise.Next();
    s = lp(n) - 0.6 * lp2(n);  // a band of mid-high noise
  }
  Buffer b(raw.begin(), raw.begin() + static_cast<long>(loop * kRate));
  size_t f = static_cast<size_t>(fade * kRate);
  size_t tail = b.size();
  for (size_t i = 0; i < f; ++i) {
    double w = static_cast<double>(i) / static_cast<double>(f);
    b[i] = b[i] * w + raw[tail + i] * (1.0 - w);
  }
  return b;
}

Buffer Squeak() {  // a bug caught: a tiny rising squeal
  Buffer b = Make(0.26);
  AddSweep(b, 0, 0.26,
           [](double t) { return 1500.0 + 800.0 * std::sin(3.14159 * t / 0.26) + 120.0 * std::sin(kTau * 28.0 * t); },
           [](double t) { return 0.8 * std::sin(3.14159 * t / 0.26); });
  return b;
}

Buffer Fizz() {  // disinfectant on a pimple: crackling foam
  Buffer b = Make(0.5);
  Noise noise(83);
  double prev = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = T(i);
    double n = noise.Next();
    double bright = n - prev;
    prev = n;
    double pop = noise.Next() > 0.96 ? noise.Next() : 0.0;
    b[i] = (0.35 * bright + 0.9 * pop) * std::exp(-t * 4.0);
  }
  return b;
}

Buffer Blip(std::string_view name) {
  double f = 500.0 + static_cast<double>(std::hash<std::string_view>{}(name) % 700);
  Buffer b = Make(0.12);
  AddSweep(b, 0, 0.12, [f](double) { return f; }, [](double t) { return std::exp(-t * 25.0); });
  return b;
}

SynthClip Finish(std::string_view name, Buffer b, bool seamless) {
  if (!seamless) Ramp(b);
  double peak = 0;
  for (double s : b) peak = std::max(peak, std::abs(s));
  double gain = peak > 0 ? ClipSynth::kPeak / peak : 0;
  SynthClip clip;
  clip.name = std::string(name);
  clip.seamlessLoop = seamless;
  clip.samples.reserve(b.size());
  for (double s : b) clip.samples.push_back(static_cast<int16_t>(std::lround(s * gain)));
  return clip;
}

}  // namespace

const std::vector<std::string>& ClipSynth::GameClipNames() {
  static const std::vector<std::string> names = {"Cut", "Drill", "Laser",      "Earwax", "Coin",   "Rock",
                                                 "Gore", "EarwaxGold", "Hit", "Hose",   "Scream", "Fizzy"};
  return names;
}

SynthClip ClipSynth::Synthesize(std::string_view name) {
  if (name == "Cut") return Finish(name, Snip(), false);
  if (name == "Drill") return Finish(name, Whirr(), false);
  if (name == "Laser") return Finish(name, Hum(), true);
  if (name == "Earwax") return Finish(name, Pop(), false);
  if (name == "Coin") return Finish(name, Chime(), false);
  if (name == "Rock") return Finish(name, Crack(), false);
  if (name == "Gore") return Finish(name, Squelch(), false);
  if (name == "EarwaxGold") return Finish(name, Sparkle(), false);
  if (name == "Hit") return Finish(name, Thud(), false);
  if (name == "Hose") return Finish(name, Hiss(), true);
  if (name == "Scream") return Finish(name, Squeak(), false);
  if (name == "Fizzy") return Finish(name, Fizz(), false);
  return Finish(name, Blip(name), false);
}

}  // namespace platform::desktop
