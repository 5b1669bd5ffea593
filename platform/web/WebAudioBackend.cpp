/*
 * Turns voice requests into OpenAL sources, one per voice id, fed from buffers that are
 * synthesised once per clip name and then shared. Play is the way in: while the page's audio is
 * locked it parks looping voices in waiting_, and Pump sends them through Play again once the
 * context runs. Volume and pitch changes reach a voice in either place. The OpenAL calls rely on
 * the context that Open makes current.
 */
#include "platform/web/WebAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <vector>

#include "platform/desktop/audio/ClipSynth.h"

namespace platform::web {

// OpenAL refuses to delete a buffer still attached to a source, so the sources go first. The
// context is released before it is destroyed, and the device closes last because the context lives
// on it. The null checks let Open drop a half-built backend.
WebAudioBackend::~WebAudioBackend() {
  for (auto& [voice, source] : sources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open(std::string* error) {
  std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend());
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "the browser gives no audio device";
    return nullptr;
  }
  // Stored at once, so that if the context fails, destroying the backend closes the device.
  backend->device_ = device;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    if (error) *error = "the audio context of the browser did not open";
    return nullptr;
  }
  backend->context_ = context;
  alcMakeContextCurrent(context);
  // The page's tests and the unlock read the context through this name.
  // (The EM_ASM bodies are JavaScript: clang-format would split its !== and ===.)
  // clang-format off
  EM_ASM({
    if (typeof AL !== "undefined" && AL.currentCtx) globalThis.velmoraAudioContext = AL.currentCtx.audioCtx;
  });
  // clang-format on
  return backend;
}

void WebAudioBackend::Unlock() {
  // clang-format off
  EM_ASM({
    var ctx = globalThis.velmoraAudioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
  });
  // clang-format on
}

bool WebAudioBackend::Running() {
  // clang-format off
  return EM_ASM_INT({
    var ctx = globalThis.velmoraAudioContext;
    return ctx && ctx.state === "running" ? 1 : 0;
  }) != 0;
  // clang-format on
}

void WebAudioBackend::Pump() {
  if (waiting_.empty() || !Running()) return;
  std::map<engine::VoiceId, engine::VoiceStart> voices;
  // Play calls Stop, which erases from waiting_, and may park the voice again; walking a
  // swapped-out map keeps the loop valid.
  voices.swap(waiting_);
  for (auto& [id, voice] : voices) Play(voice);
}

unsigned WebAudioBackend::BufferFor(const std::string& clip) {
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
  const desktop::SynthClip synth = desktop::ClipSynth::Synthesize(clip);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // alBufferData copies the samples and wants their size in bytes: 1000 samples of 16 bits are
  // 2000 bytes.
  alBufferData(buffer, AL_FORMAT_MONO16, synth.samples.data(),
               static_cast<ALsizei>(synth.samples.size() * sizeof(int16_t)), synth.sampleRate);
  buffers_.emplace(clip, buffer);
  return buffer;
}

// Removes the sources that ended by themselves, whenever Play is called. Paused ones report
// AL_PAUSED and stay.
void WebAudioBackend::ReapFinished() {
  for (auto it = sources_.begin(); it != sources_.end();) {
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
      pausedByEngine_.erase(it->first);
      alDeleteSources(1, &it->second);
      it = sources_.erase(it);
    } else {
      ++it;
    }
  }
}

void WebAudioBackend::Play(const engine::VoiceStart& voice) {
  ReapFinished();
  // Reusing an id replaces its voice; otherwise the map entry would be overwritten and the old
  // source left with no handle to stop it.
  Stop(voice.id);
  // Before the player's first gesture the browser plays nothing (and warns
  // of every try): a looping voice waits for the unlock.
  if (!Running()) {
    if (voice.loop) waiting_[voice.id] = voice;
    return;
  }
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
  alSourcef(source, AL_GAIN, voice.volume);
  alSourcef(source, AL_PITCH, voice.pitch > 0 ? voice.pitch : 1.0f);
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  if (voice.startTime > 0) alSourcef(source, AL_SEC_OFFSET, voice.startTime);
  alSourcePlay(source);
  sources_[voice.id] = source;
}

void WebAudioBackend::Stop(engine::VoiceId voice) {
  waiting_.erase(voice);
  pausedByEngine_.erase(voice);
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

void WebAudioBackend::SetPaused(engine::VoiceId voice, bool paused) {
  if (paused)
    pausedByEngine_.insert(voice);
  else
    pausedByEngine_.erase(voice);
  if (auto it = sources_.find(voice); it != sources_.end()) {
    if (paused)
      alSourcePause(it->second);
    else
      alSourcePlay(it->second);
  }
}

void WebAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
  if (auto w = waiting_.find(voice); w != waiting_.end()) w->second.volume = volume;
  if (auto it = sources_.find(voice); it != sources_.end()) alSourcef(it->second, AL_GAIN, volume);
}

void WebAudioBackend::SetPitch(engine::VoiceId voice, float pitch) {
  if (auto w = waiting_.find(voice); w != waiting_.end()) w->second.pitch = pitch;
  // OpenAL needs a pitch above zero, so zero or less plays at normal speed. A waiting voice keeps
  // the raw value, and Play applies the same rule.
  if (auto it = sources_.find(voice); it != sources_.end()) alSourcef(it->second, AL_PITCH, pitch > 0 ? pitch : 1.0f);
}

void WebAudioBackend::SetLoop(engine::VoiceId voice, bool loop) {
  // Only looping voices may wait, so one that stops looping is dropped like a one-shot.
  if (auto w = waiting_.find(voice); w != waiting_.end() && !loop) waiting_.erase(w);
  if (auto it = sources_.find(voice); it != sources_.end())
    alSourcei(it->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void WebAudioBackend::PauseAll(bool paused) {
  for (auto& [voice, source] : sources_) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(source);
    // A voice paused through SetPaused is in pausedByEngine_ and stays silent; one held by
    // PauseAll(true) is not, and goes on from where it stopped.
    if (!paused && state == AL_PAUSED && !pausedByEngine_.count(voice)) alSourcePlay(source);
  }
}

}  // namespace platform::web
