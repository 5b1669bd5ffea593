#pragma once
// ClipSynth: the game's sound effects, synthesised at start-up so no sound
// files are needed. Each named effect is short and distinct; the clips that
// loop (the laser's hum, the hose's hiss and the background music) join end
// to start without a click. Mono 16-bit PCM, peaks kept well below full
// scale.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

struct SynthClip {
  std::string name;
  int sampleRate = 44100;
  /// Made to loop seamlessly.
  bool seamlessLoop = false;
  std::vector<int16_t> samples;

  [[nodiscard]] double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

class ClipSynth {
 public:
  static constexpr int kSampleRate = 44100;
  /// The highest sample value a clip reaches (about -2 dBFS).
  static constexpr int kPeak = 26000;

  /// The background music: a soft 16 s loop.
  static constexpr std::string_view kMusic = "Music";

  /// The tools' and targets' effects: "Cut", "Drill", "Laser", "Earwax",
  /// "Coin", "Rock", "Gore", "EarwaxGold", "Hit", "Hose", "Scream", "Fizzy".
  [[nodiscard]] static const std::vector<std::string>& ToolClipNames();
  /// The effects of the game's moments: "Tap" (every button), "Fanfare"
  /// (the clear), "Confetti", "CoinCount" (the counter running up),
  /// "CoinLand" (a flying coin reaching the counter), "Purchase", "Reveal",
  /// "RouletteTick" (a sector passing the pointer), "RouletteStop",
  /// "VipArrive".
  [[nodiscard]] static const std::vector<std::string>& MomentClipNames();
  /// Every short effect: the tools' and the moments'.
  [[nodiscard]] static const std::vector<std::string>& EffectClipNames();
  /// Every clip the game names: the effects and the music.
  [[nodiscard]] static const std::vector<std::string>& GameClipNames();
  /// The clip of `name`; any other name gets a soft blip whose pitch comes
  /// from the name, so every clip sounds.
  [[nodiscard]] static SynthClip Synthesize(std::string_view name);
};

}  // namespace platform::desktop
