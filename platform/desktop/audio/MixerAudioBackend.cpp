/*
 * Plays the game's voices through SDL_mixer from samples synthesised in memory. Open starts the
 * audio device and fills the sample cache; Play then picks an idle channel, points a chunk at the
 * cached samples and notes which voice holds it. The later calls on a voice find that channel
 * through ChannelOf and do nothing when it has none. Chunks borrow the cache's memory, so a cached
 * entry must outlive every chunk made from it.
 */
#include "platform/desktop/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/audio/ClipSynth.h"

namespace platform::desktop {
namespace {

constexpr int kChannels = 32;

// Maps a 0..1 volume to SDL_mixer's 0..128 scale, so 0.5 becomes 64; values outside the range are
// clamped first.
int Volume128(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  // Exactly mono 16-bit at 44.1 kHz (SDL converts for the device), so the
  // synthesised samples can be handed over as they are.
  if (Mix_OpenAudioDevice(ClipSynth::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    if (error) *error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // Created only once both the subsystem and the device are up, because the destructor closes
  // both.
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  backend->channels_.resize(kChannels);
  // Synthesising here spares the first Play of each clip the work; the pitch 1 entries are also
  // the source for every resampled one.
  for (const std::string& name : ClipSynth::GameClipNames()) backend->SamplesFor(name, 1.0f);
  return backend;
}

// Playback halts before the chunks are freed, and the chunks go before the device closes.
MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (int c = 0; c < static_cast<int>(channels_.size()); ++c) Release(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Caches by clip and whole percent of pitch, so 1.004 shares the entry of 1.0. Percent is held to
// 10..400, which also keeps the resampling step above zero.
const MixerAudioBackend::Samples& MixerAudioBackend::SamplesFor(const std::string& clip, float pitch) {
  int percent = std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 10, 400);
  auto key = std::make_pair(clip, percent);
  auto it = samples_.find(key);
  if (it != samples_.end()) return it->second;
  Samples s;
  if (percent == 100) {
    SynthClip synth = ClipSynth::Synthesize(clip);
    s.pcm = std::move(synth.samples);
    s.seamlessLoop = synth.seamlessLoop;
  } else {
    // Linear resampling: a higher pitch plays the clip faster.
    const Samples& base = SamplesFor(clip, 1.0f);
    double step = percent / 100.0;
    size_t n = static_cast<size_t>(static_cast<double>(base.pcm.size()) / step);
    s.pcm.resize(n);
    for (size_t i = 0; i < n; ++i) {
      double at = static_cast<double>(i) * step;
      // Both indices stop at the last sample. At 50 percent, 4 samples become 8 and the last one
      // reads position 3.5, between index 3 and a clamped 3.
      size_t i0 = std::min(base.pcm.size() - 1, static_cast<size_t>(at));
      size_t i1 = std::min(base.pcm.size() - 1, i0 + 1);
      double f = at - static_cast<double>(i0);
      s.pcm[i] = static_cast<int16_t>(std::lround(base.pcm[i0] * (1.0 - f) + base.pcm[i1] * f));
    }
    s.seamlessLoop = base.seamlessLoop;
  }
  return samples_.emplace(key, std::move(s)).first->second;
}

// Frees the channel's slot and forgets its voice; voice 0 marks an empty slot.
void MixerAudioBackend::Release(int channel) {
  Channel& ch = channels_[static_cast<size_t>(channel)];
  if (ch.chunk) Mix_FreeChunk(ch.chunk);  // a view: the samples stay
  ch.chunk = nullptr;
  if (ch.voice) voiceChannel_.erase(ch.voice);
  ch.voice = 0;
  ch.clip.clear();
  ch.loop = false;
}

int MixerAudioBackend::ChannelOf(engine::VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  // A channel that has finished may already serve another voice.
  return channels_[static_cast<size_t>(it->second)].voice == voice ? it->second : -1;
}

void MixerAudioBackend::Play(const engine::VoiceStart& voice) {
  const Samples& s = SamplesFor(voice.clip, voice.pitch);
  if (s.pcm.empty()) return;
  // The start time counts in the unpitched clip, so it is divided by pitch: 1 s at pitch 2 is
  // sample 22050 of the shortened buffer.
  size_t offset =
      static_cast<size_t>(std::max(0.0f, voice.startTime) / std::max(0.01f, voice.pitch) * ClipSynth::kSampleRate);
  // A loop wraps a start past the end, 66150 in a 44100-sample clip becoming 22050; a one-shot has
  // nothing left to play.
  if (offset >= s.pcm.size()) offset = voice.loop ? offset % s.pcm.size() : s.pcm.size();
  if (offset >= s.pcm.size()) return;
  // A free channel; with all 32 busy the new voice stays silent.
  int channel = -1;
  // Mix_Playing also counts paused channels, so a paused voice keeps its place.
  for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  if (channel < 0) return;
  Release(channel);
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(s.pcm.data() + offset));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>((s.pcm.size() - offset) * sizeof(int16_t)));
  if (!chunk) return;
  // A channel keeps the volume of its previous voice, so it is set before playback starts.
  Mix_Volume(channel, Volume128(voice.volume));
  if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
    Mix_FreeChunk(chunk);
    return;
  }
  channels_[static_cast<size_t>(channel)] = {voice.id, chunk, voice.clip, voice.loop};
  voiceChannel_[voice.id] = channel;
}

void MixerAudioBackend::Stop(engine::VoiceId voice) {
  int c = ChannelOf(voice);
  if (c < 0) return;
  Mix_HaltChannel(c);
  Release(c);
}

void MixerAudioBackend::SetPaused(engine::VoiceId voice, bool paused) {
  int c = ChannelOf(voice);
  if (c < 0) return;
  if (paused) {
    Mix_Pause(c);
  } else {
    Mix_Resume(c);
  }
}

void MixerAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
  int c = ChannelOf(voice);
  if (c >= 0) Mix_Volume(c, Volume128(volume));
}

void MixerAudioBackend::SetPitch(engine::VoiceId, float) {
  // SDL_mixer cannot retune a playing channel; the next start uses the pitch.
}

void MixerAudioBackend::SetLoop(engine::VoiceId voice, bool loop) {
  int c = ChannelOf(voice);
  if (c < 0 || loop) return;
  // Let the current pass finish, then stop: the remaining time of the chunk.
  Mix_Chunk* chunk = channels_[static_cast<size_t>(c)].chunk;
  if (chunk) Mix_ExpireChannel(c, static_cast<int>(chunk->alen / sizeof(int16_t) * 1000 / ClipSynth::kSampleRate));
}

std::vector<MixerAudioBackend::Sounding> MixerAudioBackend::SoundingChannels() const {
  std::vector<Sounding> sounding;
  for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
    const Channel& ch = channels_[static_cast<size_t>(c)];
    // A finished voice stays in its slot until the channel is reused, hence the second test;
    // volume -1 only queries.
    if (ch.voice && Mix_Playing(c)) sounding.push_back({ch.clip, Mix_Volume(c, -1), ch.loop});
  }
  return sounding;
}

void MixerAudioBackend::PauseAll(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace platform::desktop
