#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/core/MySoundManager.h"
#include "platform/desktop/audio/ClipSynth.h"

using platform::desktop::ClipSynth;
using platform::desktop::SynthClip;

namespace {

int Peak(const SynthClip& c) {
  int peak = 0;
  for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

int LargestStep(const SynthClip& c) {
  int step = 0;
  for (size_t i = 1; i < c.samples.size(); ++i) step = std::max(step, std::abs(c.samples[i] - c.samples[i - 1]));
  return step;
}

// Normalised correlation of the overlapping start of two clips.
double Similarity(const SynthClip& a, const SynthClip& b) {
  size_t n = std::min(a.samples.size(), b.samples.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a.samples[i]) * b.samples[i];
    aa += static_cast<double>(a.samples[i]) * a.samples[i];
    bb += static_cast<double>(b.samples[i]) * b.samples[i];
  }
  return aa > 0 && bb > 0 ? std::abs(ab) / std::sqrt(aa * bb) : 0;
}

double SynthRms(const SynthClip& c) {
  double sum = 0;
  for (int16_t s : c.samples) sum += static_cast<double>(s) * s;
  return c.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(c.samples.size()));
}

bool SynthLoops(const std::string& name) { return name == "Laser" || name == "Hose" || name == ClipSynth::kMusic; }

}  // namespace

TEST(ClipSynth, EveryEffectIsShortLoudEnoughAndNeverClips) {
  for (const std::string& name : ClipSynth::EffectClipNames()) {
    SynthClip clip = ClipSynth::Synthesize(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(clip.name, name);
    EXPECT_EQ(clip.sampleRate, ClipSynth::kSampleRate);
    EXPECT_GE(clip.seconds(), 0.1);
    EXPECT_LE(clip.seconds(), 1.2);
    // Normalised to the peak: headroom below full scale, and not faint.
    EXPECT_LE(Peak(clip), ClipSynth::kPeak);
    EXPECT_GE(Peak(clip), ClipSynth::kPeak * 9 / 10);
  }
}

TEST(ClipSynth, TheSoundsThatComeInQuickRunsAreTheShortest) {
  // A tap, a roulette tick and a landing coin come many in a row: each is
  // over before the next, and the tick's energy is in its first 30 ms.
  EXPECT_LE(ClipSynth::Synthesize("Tap").seconds(), 0.12);
  EXPECT_LE(ClipSynth::Synthesize("CoinLand").seconds(), 0.2);
  SynthClip tick = ClipSynth::Synthesize("RouletteTick");
  EXPECT_LE(tick.seconds(), 0.12);
  double head = 0, all = 0;
  for (size_t i = 0; i < tick.samples.size(); ++i) {
    double e = static_cast<double>(tick.samples[i]) * tick.samples[i];
    all += e;
    if (i < static_cast<size_t>(0.03 * tick.sampleRate)) head += e;
  }
  EXPECT_GE(head / all, 0.95);
}

TEST(ClipSynth, TheMusicIsALongSeamlessLoopWithoutPeaksOfItsOwn) {
  SynthClip music = ClipSynth::Synthesize(ClipSynth::kMusic);
  EXPECT_TRUE(music.seamlessLoop);
  EXPECT_GE(music.seconds(), 8.0);
  EXPECT_LE(music.seconds(), 30.0);
  EXPECT_LE(Peak(music), ClipSynth::kPeak);
  EXPECT_LE(std::abs(music.samples.front() - music.samples.back()), LargestStep(music));
  // Soft: no sample steps like a click (an effect's onset), and an even
  // level (peak to RMS below 4, where the percussive effects go far above).
  EXPECT_LE(LargestStep(music), ClipSynth::kPeak / 10);
  EXPECT_LE(Peak(music) / SynthRms(music), 4.0);
  // Every second of the loop sounds.
  const size_t second = static_cast<size_t>(music.sampleRate);
  for (size_t s = 0; s + second <= music.samples.size(); s += second) {
    SynthClip part;
    part.samples.assign(music.samples.begin() + static_cast<long>(s),
                        music.samples.begin() + static_cast<long>(s + second));
    EXPECT_GE(SynthRms(part), SynthRms(music) * 0.4) << "second " << s / second;
  }
}

TEST(ClipSynth, OneShotsStartAndEndSilentAndLoopsJoinWithoutAClick) {
  for (const std::string& name : ClipSynth::GameClipNames()) {
    SynthClip clip = ClipSynth::Synthesize(name);
    SCOPED_TRACE(name);
    const bool shouldLoop = SynthLoops(name);
    EXPECT_EQ(clip.seamlessLoop, shouldLoop);
    if (shouldLoop) {
      // The jump from the last sample back to the first is no larger than
      // the jumps inside the clip.
      int wrap = std::abs(clip.samples.front() - clip.samples.back());
      EXPECT_LE(wrap, LargestStep(clip));
    } else {
      EXPECT_LE(std::abs(clip.samples.front()), 200);
      EXPECT_LE(std::abs(clip.samples.back()), 200);
    }
  }
}

TEST(ClipSynth, SoundsAreDistinctAndRepeatable) {
  const auto& names = ClipSynth::GameClipNames();
  std::vector<SynthClip> clips;
  for (const auto& n : names) clips.push_back(ClipSynth::Synthesize(n));
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_LT(Similarity(clips[i], clips[j]), 0.6) << names[i] << " vs " << names[j];
  for (size_t i = 0; i < clips.size(); ++i)
    EXPECT_EQ(ClipSynth::Synthesize(names[i]).samples, clips[i].samples) << names[i];
}

TEST(ClipSynth, AnyOtherNameStillSounds) {
  SynthClip a = ClipSynth::Synthesize("SomethingElse");
  SynthClip b = ClipSynth::Synthesize("SomethingElse");
  EXPECT_FALSE(a.samples.empty());
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_GE(Peak(a), ClipSynth::kPeak * 9 / 10);
  EXPECT_LE(Peak(a), ClipSynth::kPeak);
}

TEST(ClipSynth, TheSoundManagersOwnSourcesAreTheMomentsClipsAtTheirLengths) {
  // The engine ends a voice when its clip's length is up: a source whose
  // length is shorter than the synthesised clip would cut it off, a longer
  // one would keep a channel busy in silence.
  std::vector<std::string> expected = ClipSynth::MomentClipNames();
  expected.emplace_back(ClipSynth::kMusic);
  std::vector<std::string> names;
  for (const Velmora::MySoundManager::OwnSource& own : Velmora::MySoundManager::OwnSources()) {
    SCOPED_TRACE(std::string(own.clip));
    names.emplace_back(own.clip);
    SynthClip clip = ClipSynth::Synthesize(own.clip);
    EXPECT_NEAR(own.length, clip.seconds(), 0.005);
    EXPECT_EQ(own.loop, clip.seamlessLoop);
    EXPECT_GT(own.volume, 0.0f);
    EXPECT_LE(own.volume, 1.0f);
  }
  EXPECT_EQ(names, expected);
}
