#include "platform/desktop/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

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
    AddSweep(
        b, s, 0.04, [](double) { return 3400.0; }, [](double t) { return 0.35 * std::exp(-t * 120.0); });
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
    b[i] = tremolo *
           (0.6 * std::sin(kTau * 220.0 * t) + 0.3 * std::sin(kTau * 440.0 * t) + 0.12 * std::sin(kTau * 1320.0 * t));
  }
  return b;
}

Buffer Pop() {  // a wax flake coming away
  Buffer b = Make(0.14);
  AddSweep(
      b, 0, 0.14, [](double t) { return 200.0 + 900.0 * std::exp(-t * 40.0); },
      [](double t) { return std::exp(-t * 30.0); });
  return b;
}

Buffer Chime() {  // a coin: two bright bell notes
  Buffer b = Make(0.6);
  for (auto [at, f] : {std::pair{0.0, 987.8}, std::pair{0.08, 1318.5}}) {
    size_t s = static_cast<size_t>(at * kRate);
    AddSweep(
        b, s, 0.5, [f = f](double) { return f; }, [](double t) { return 0.55 * std::exp(-t * 7.0); });
    AddSweep(
        b, s, 0.3, [f = f](double) { return f * 2.76; }, [](double t) { return 0.15 * std::exp(-t * 14.0); });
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
  AddSweep(
      b, 0, 0.2, [](double t) { return 90.0 - 40.0 * t; }, [](double t) { return 0.6 * std::exp(-t * 25.0); });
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
  AddSweep(
      b, 0, 0.4, [](double t) { return 320.0 * std::exp(-t * 5.0) + 60.0; },
      [](double t) { return 0.5 * std::exp(-t * 8.0); });
  return b;
}

Buffer Sparkle() {  // gold: a shower of high pings
  Buffer b = Make(0.7);
  Noise noise(53);
  for (int k = 0; k < 9; ++k) {
    double at = 0.05 * k + 0.01 * (noise.Next() + 1.0);
    double f = 2200.0 + 900.0 * (noise.Next() + 1.0);
    AddSweep(
        b, static_cast<size_t>(at * kRate), 0.18, [f](double) { return f; },
        [k](double t) { return (0.5 - 0.035 * k) * std::exp(-t * 30.0); });
  }
  return b;
}

Buffer Thud() {  // a hit: a dull low knock
  Buffer b = Make(0.22);
  AddSweep(
      b, 0, 0.22, [](double t) { return 45.0 + 110.0 * std::exp(-t * 30.0); },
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
  AddSweep(
      b, 0, 0.26,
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

// ---- The game's moments: buttons, the clear, coins, the shop,
// reveals, the roulette and the VIP. Bright, short and each of its own kind.

// A note with a few harmonics and an exponential decay: bells, plucks.
void AddNote(Buffer& b, double at, double seconds, double f, double amp, double decay,
             std::initializer_list<std::pair<double, double>> partials = {{1.0, 1.0}}) {
  size_t s = static_cast<size_t>(at * kRate);
  for (auto [ratio, weight] : partials)
    AddSweep(
        b, s, seconds, [f, ratio = ratio](double) { return f * ratio; },
        [amp, decay, weight = weight](double t) { return amp * weight * std::exp(-t * decay); });
}

Buffer Tap() {  // a button: a soft round "pok"
  Buffer b = Make(0.1);
  AddSweep(
      b, 0, 0.1, [](double t) { return 620.0 + 700.0 * std::exp(-t * 90.0); },
      [](double t) { return std::exp(-t * 55.0); });
  Noise noise(97);
  LowPass lp(4000);
  for (size_t i = 0; i < static_cast<size_t>(0.006 * kRate); ++i) b[i] += 0.25 * lp(noise.Next());
  return b;
}

Buffer Fanfare() {  // the clear: a bright rising triad and a held chord
  Buffer b = Make(1.2);
  // Brass-like: a stack of harmonics with a little vibrato, a quick swell.
  auto brass = [&b](double at, double seconds, double f, double amp) {
    size_t s = static_cast<size_t>(at * kRate);
    for (int h = 1; h <= 5; ++h)
      AddSweep(
          b, s, seconds, [f, h](double t) { return f * h * (1.0 + 0.004 * std::sin(kTau * 5.5 * t)); },
          [amp, h, seconds](double t) {
            double swell = std::min(1.0, t / 0.02);
            double fade = std::min(1.0, std::max(0.0, (seconds - t) / 0.08));
            return amp * swell * fade * std::exp(-t * 1.5) / (h * 1.3);
          });
  };
  brass(0.00, 0.14, 523.25, 0.5);                                                // C5
  brass(0.13, 0.14, 659.25, 0.5);                                                // E5
  brass(0.26, 0.14, 783.99, 0.5);                                                // G5
  for (double f : {523.25, 659.25, 783.99, 1046.5}) brass(0.40, 0.78, f, 0.32);  // C major, held
  return b;
}

Buffer Confetti() {  // a party popper: a pop, then paper raining down
  Buffer b = Make(0.7);
  Noise noise(101);
  LowPass lp(2200);
  for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate); ++i) {
    double t = T(i);
    b[i] += lp(noise.Next()) * 2.2 * std::exp(-t * 70.0);
  }
  AddSweep(
      b, 0, 0.08, [](double t) { return 140.0 + 300.0 * std::exp(-t * 60.0); },
      [](double t) { return 0.7 * std::exp(-t * 45.0); });
  double prev = 0;
  for (size_t i = static_cast<size_t>(0.06 * kRate); i < b.size(); ++i) {
    double t = T(i);
    double n = noise.Next();
    double hp = n - prev;
    prev = n;
    double flutter = noise.Next() > 0.93 ? 1.0 : 0.15;  // scattered flecks
    b[i] += 0.35 * hp * flutter * std::exp(-(t - 0.06) * 3.5);
  }
  return b;
}

Buffer CoinCount() {  // the counter running up: quick ticks climbing in pitch
  Buffer b = Make(1.0);
  const int ticks = 16;
  for (int k = 0; k < ticks; ++k) {
    double at = 0.92 * k / ticks;
    double f = 1760.0 * std::pow(2.0, k / 24.0);
    AddNote(b, at, 0.05, f, 0.45, 90.0, {{1.0, 1.0}, {2.0, 0.3}});
  }
  return b;
}

Buffer CoinLand() {  // a coin dropping on the counter: a tiny bright tink
  Buffer b = Make(0.15);
  AddNote(b, 0.0, 0.15, 2637.0, 0.6, 38.0, {{1.0, 1.0}, {1.5, 0.35}, {2.2, 0.15}});
  return b;
}

Buffer Purchase() {  // bought: a cash-register "ka" and a rising two-note "ching"
  Buffer b = Make(0.75);
  Noise noise(103);
  double prev = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.04 * kRate); ++i) {
    double n = noise.Next();
    b[i] += 0.8 * (n - prev) * std::exp(-T(i) * 80.0);
    prev = n;
  }
  AddNote(b, 0.03, 0.7, 1567.98, 0.5, 5.5, {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.1}});    // G6
  AddNote(b, 0.11, 0.62, 2093.00, 0.55, 5.0, {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.1}});  // C7
  return b;
}

Buffer Reveal() {  // something new: a shimmering upward sweep into a bright bloom
  Buffer b = Make(0.95);
  AddSweep(
      b, 0, 0.6, [](double t) { return 300.0 * std::pow(2.0, t * 5.0); },
      [](double t) { return 0.35 * std::sin(3.14159 * t / 0.6) * (0.7 + 0.3 * std::sin(kTau * 18.0 * t)); });
  // The harp run under it.
  const double notes[] = {392.0, 493.9, 587.3, 784.0, 987.8, 1174.7};
  for (int k = 0; k < 6; ++k) AddNote(b, 0.06 * k, 0.5, notes[k], 0.3, 6.0, {{1.0, 1.0}, {2.0, 0.2}});
  for (double f : {1568.0, 1975.5, 2349.3}) AddNote(b, 0.52, 0.43, f, 0.22, 5.0);
  return b;
}

Buffer RouletteTick() {  // a peg passing the pointer: a dry woody click
  Buffer b = Make(0.1);
  Noise noise(107);
  LowPass lp(6000);
  for (size_t i = 0; i < static_cast<size_t>(0.012 * kRate); ++i) b[i] += lp(noise.Next()) * std::exp(-T(i) * 300.0);
  AddSweep(
      b, 0, 0.04, [](double) { return 1100.0; }, [](double t) { return 0.8 * std::exp(-t * 160.0); });
  return b;
}

Buffer RouletteStop() {  // the wheel at rest on its prize: a clack and a ding-ding
  Buffer b = Make(0.7);
  AddSweep(
      b, 0, 0.08, [](double t) { return 220.0 + 200.0 * std::exp(-t * 50.0); },
      [](double t) { return 0.7 * std::exp(-t * 55.0); });
  AddNote(b, 0.05, 0.3, 1396.9, 0.5, 9.0, {{1.0, 1.0}, {2.76, 0.2}});   // F6
  AddNote(b, 0.20, 0.5, 1864.7, 0.55, 6.0, {{1.0, 1.0}, {2.76, 0.2}});  // A#6
  return b;
}

Buffer VipArrive() {  // a VIP at the door: a two-tone door chime under a glitter
  Buffer b = Make(1.1);
  AddNote(b, 0.00, 0.9, 659.25, 0.6, 3.2, {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}});   // E5 "ding"
  AddNote(b, 0.35, 0.75, 523.25, 0.6, 3.6, {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}});  // C5 "dong"
  Noise noise(109);
  for (int k = 0; k < 7; ++k) {
    double at = 0.05 + 0.07 * k;
    double f = 3000.0 + 800.0 * (noise.Next() + 1.0);
    AddNote(b, at, 0.12, f, 0.12, 35.0);
  }
  return b;
}

// The background music: a soft loop of pad chords, a bass and a plucked
// arpeggio, 8 bars of 2 s. Everything is written modulo the loop's length
// (a note that rings past the end sounds on at the start), so the loop
// joins without a seam.
Buffer Music() {
  const double bar = 2.0;
  const int bars = 8;
  Buffer b = Make(bar * bars);
  const size_t n = b.size();
  // C, Am, F, G, C, Am, Dm, G: roots and triads in Hz.
  const double chords[bars][3] = {{261.63, 329.63, 392.00}, {220.00, 261.63, 329.63}, {174.61, 220.00, 261.63},
                                  {196.00, 246.94, 293.66}, {261.63, 329.63, 392.00}, {220.00, 261.63, 329.63},
                                  {146.83, 174.61, 220.00}, {196.00, 246.94, 293.66}};
  // A sine by a rotating phasor (one multiply-add per sample instead of a
  // sin: the loop holds some seven million samples of notes).
  auto add = [&b, n](double at, double seconds, double f, auto amp) {
    size_t s = static_cast<size_t>(at * kRate);
    size_t len = static_cast<size_t>(seconds * kRate);
    const double w = kTau * f / kRate;
    const double cw = std::cos(w), sw = std::sin(w);
    double re = 1, im = 0;
    for (size_t i = 0; i < len; ++i) {
      b[(s + i) % n] += im * amp(T(i));
      const double next = re * cw - im * sw;
      im = re * sw + im * cw;
      re = next;
    }
  };
  for (int c = 0; c < bars; ++c) {
    const double at = bar * c;
    // The pad: swells in, holds, and fades out into the next chord.
    auto pad = [bar](double t) {
      double in = std::min(1.0, t / 0.4);
      double out = t < bar ? 1.0 : std::max(0.0, 1.0 - (t - bar) / 0.6);
      return 0.16 * in * out;
    };
    for (double f : chords[c]) {
      add(at, bar + 0.6, f, pad);
      add(at, bar + 0.6, f * 2.0, [&pad](double t) { return 0.25 * pad(t); });
    }
    // The bass on beats one and three.
    for (double beat : {0.0, 1.0}) {
      add(at + beat, 0.9, chords[c][0] / 2.0,
          [](double t) { return 0.35 * std::min(1.0, t / 0.01) * std::exp(-t * 3.0); });
    }
    // The arpeggio: eighth notes up and down the chord, an octave up.
    const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      double f = chords[c][order[e]] * 2.0 * (e == 2 || e == 6 ? 2.0 : 1.0);
      add(at + 0.25 * e, 0.6, f, [](double t) { return 0.14 * std::min(1.0, t / 0.004) * std::exp(-t * 7.0); });
    }
  }
  return b;
}

Buffer Blip(std::string_view name) {
  double f = 500.0 + static_cast<double>(std::hash<std::string_view>{}(name) % 700);
  Buffer b = Make(0.12);
  AddSweep(
      b, 0, 0.12, [f](double) { return f; }, [](double t) { return std::exp(-t * 25.0); });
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

const std::vector<std::string>& ClipSynth::ToolClipNames() {
  static const std::vector<std::string> names = {"Cut",  "Drill",      "Laser", "Earwax", "Coin",   "Rock",
                                                 "Gore", "EarwaxGold", "Hit",   "Hose",   "Scream", "Fizzy"};
  return names;
}

const std::vector<std::string>& ClipSynth::MomentClipNames() {
  static const std::vector<std::string> names = {"Tap",      "Fanfare", "Confetti",     "CoinCount",    "CoinLand",
                                                 "Purchase", "Reveal",  "RouletteTick", "RouletteStop", "VipArrive"};
  return names;
}

const std::vector<std::string>& ClipSynth::EffectClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = ToolClipNames();
    all.insert(all.end(), MomentClipNames().begin(), MomentClipNames().end());
    return all;
  }();
  return names;
}

const std::vector<std::string>& ClipSynth::GameClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = EffectClipNames();
    all.emplace_back(kMusic);
    return all;
  }();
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
  if (name == "Tap") return Finish(name, Tap(), false);
  if (name == "Fanfare") return Finish(name, Fanfare(), false);
  if (name == "Confetti") return Finish(name, Confetti(), false);
  if (name == "CoinCount") return Finish(name, CoinCount(), false);
  if (name == "CoinLand") return Finish(name, CoinLand(), false);
  if (name == "Purchase") return Finish(name, Purchase(), false);
  if (name == "Reveal") return Finish(name, Reveal(), false);
  if (name == "RouletteTick") return Finish(name, RouletteTick(), false);
  if (name == "RouletteStop") return Finish(name, RouletteStop(), false);
  if (name == "VipArrive") return Finish(name, VipArrive(), false);
  if (name == kMusic) return Finish(name, Music(), true);
  return Finish(name, Blip(name), false);
}

}  // namespace platform::desktop
