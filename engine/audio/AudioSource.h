#pragma once
// AudioSource: plays a clip, once or looping, and any number of one-shots
// over it. isPlaying follows the clip's length (divided by pitch) on real
// time, so it reads false once a non-looping clip has run out, headless
// too. Disabling the source or deactivating its object stops it; Pause()
// keeps the position for UnPause().
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  bool playOnAwake = true;

  [[nodiscard]] bool loop() const { return loop_; }
  void set_loop(bool loop);
  /// 0..1 (clamped).
  [[nodiscard]] float volume() const { return volume_; }
  void set_volume(float volume);
  [[nodiscard]] bool mute() const { return mute_; }
  void set_mute(bool mute);
  /// Playback speed, > 0 (values at or below 0 are taken as 0.01).
  [[nodiscard]] float pitch() const { return pitch_; }
  void set_pitch(float pitch);

  /// (Re)starts the clip from the beginning; no clip logs a warning.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Holds the clip where it is; Play() restarts, UnPause() resumes.
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  /// The clip is playing (started, not stopped, paused or run out).
  [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
  [[nodiscard]] bool isPaused() const { return playing_ && paused_; }
  /// One-shots still sounding.
  [[nodiscard]] int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  /// Seconds into the clip.
  [[nodiscard]] float time() const { return time_; }
  /// Seeks the playing clip (restarts its voice at the new place).
  void set_time(float seconds);
  /// The final volume the backend is given for the clip.
  [[nodiscard]] float effectiveVolume(float scale = 1.0f) const;

  /// Advances the voices by `seconds` of real time; the frame loop calls
  /// this from Update.
  void Advance(float seconds);
  /// Re-sends volumes and pause states (the listener changed).
  void RefreshVoices();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnBeforeDestroy() override;

 private:
  struct OneShot {
    VoiceId id;
    float remaining;
    float volumeScale;
  };
  void StartVoice(float at);
  void StopVoice();
  [[nodiscard]] bool voicePaused() const;

  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  VoiceId voice_ = 0;
  long long startedFrame_ = -1;
  std::vector<OneShot> oneShots_;
  std::vector<long long> oneShotFrames_;  // frame each one-shot started
  bool registered_ = false;
};

}  // namespace engine
