#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

}  // namespace

TEST(ClipSynth, EveryGameSoundIsShortLoudEnoughAndNeverClips) {
  ASSERT_EQ(ClipSynth::GameClipNames().size(), 12u);
  for (const std::string& name : ClipSynth::GameClipNames()) {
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

TEST(ClipSynth, OneShotsStartAndEndSilentAndLoopsJoinWithoutAClick) {
  for (const std::string& name : ClipSynth::GameClipNames()) {
    SynthClip clip = ClipSynth::Synthesize(name);
    SCOPED_TRACE(name);
    const bool shouldLoop = name == "Laser" || name == "Hose";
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
  EXPECT_EQ(ClipSynth::Synthesize("Coin").samples, clips[4].samples);
}

TEST(ClipSynth, AnyOtherNameStillSounds) {
  SynthClip a = ClipSynth::Synthesize("ButtonTap");
  SynthClip b = ClipSynth::Synthesize("ButtonTap");
  EXPECT_FALSE(a.samples.empty());
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_GE(Peak(a), ClipSynth::kPeak * 9 / 10);
  EXPECT_LE(Peak(a), ClipSynth::kPeak);
}
