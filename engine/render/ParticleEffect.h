#pragma once
// ParticleEffect: a named kind of effect (confetti, sparks, smoke, ...)
// simulated on the CPU each frame, so it plays, stops and fades the same in a
// headless run as on screen. The renderer draws `particles()` as
// camera-facing quads (or small cubes for debris and coins).
//
// Life of an effect: Play() starts emitting (a burst at once, then
// `emissionRate` per second) for `duration` seconds, or forever when
// `looping`. Stop() ends emission; live particles keep moving and fade out
// over their remaining life, and isAlive() stays true until the last one is
// gone. Stop(ParticleStopBehavior::StopEmittingAndClear) or Clear() removes
// them at once.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleKind {
  Custom,
  Confetti,   ///< coloured paper bits that flutter down
  Sparks,     ///< short bright streaks (laser burns)
  Smoke,      ///< slow, growing, fading puffs
  CoinBurst,  ///< gold coins thrown up and falling
  Debris,     ///< chunks of broken wax or ore
  Blood,      ///< red droplets with gravity
  Spray,      ///< a fine cone of mist (disinfectant)
  Water,      ///< droplets
  Shine,      ///< twinkling stars ("kirakira")
  Dust,       ///< a soft poof
};

[[nodiscard]] std::string_view ParticleKindName(ParticleKind kind);

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShape { Sphere, Cone, Point };

struct Particle {
  Vector3 position{0};  ///< in the simulation space
  Vector3 velocity{0};
  Color color = Color::White();  ///< current, fade applied
  Color startColor = Color::White();
  float size = 0.1f;  ///< current
  float startSize = 0.1f;
  float rotation = 0;         ///< degrees about the view axis
  float angularVelocity = 0;  ///< degrees per second
  float age = 0;
  float lifetime = 1;
  [[nodiscard]] float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleEffect : public Behaviour {
 public:
  // Out of line: the default colours' copy, inlined into every AddComponent,
  // draws a false -Wmaybe-uninitialized from g++ 12.
  ParticleEffect();
  /// An effect with the preset values of `kind`.
  explicit ParticleEffect(ParticleKind kind);

  ParticleKind kind = ParticleKind::Custom;

  // Main.
  float duration = 1.0f;  ///< seconds of emission per cycle
  bool looping = false;
  /// Starts playing on the first frame after the effect is enabled (so
  /// code that adds the effect can still turn this off or call Play/Stop).
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  int maxParticles = 200;
  /// Ranges are [min, max], drawn per particle.
  Vector2 startLifetime{0.6f, 1.0f};
  Vector2 startSpeed{1.0f, 2.0f};
  Vector2 startSize{0.05f, 0.1f};
  Vector2 startRotation{0, 360};
  Vector2 angularVelocity{0, 0};
  /// A particle takes one of these at random (white when empty).
  std::vector<Color> startColors{Color::White()};
  float gravityModifier = 0.0f;  ///< times 9.81 down
  float drag = 0.0f;             ///< fraction of speed lost per second

  // Emission.
  float emissionRate = 10.0f;  ///< particles per second while emitting
  int burstCount = 0;          ///< emitted at the start of each cycle

  // Shape: where particles start and which way they fly (local +z for Cone).
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  ///< half angle, degrees

  // Over lifetime.
  float endAlpha = 0.0f;      ///< alpha multiplier reached at the end of life
  float fadeInFraction = 0;   ///< fraction of life spent fading in
  float endSizeScale = 1.0f;  ///< size multiplier reached at the end of life

  /// Sets every field above to the look of `kind`.
  void ApplyPreset(ParticleKind kind);
  /// Seeds the effect's own random stream (the game's Random is not drawn
  /// from, so effects never change the game's random sequence).
  void set_randomSeed(uint64_t seed) { rng_.seed(seed); }

  /// Starts (or restarts emission of) this effect and the effects on its
  /// children. Playing an already playing effect does nothing.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Removes every live particle; emission state unchanged.
  void Clear(bool withChildren = true);
  /// Freezes the simulation; Play() resumes.
  void Pause(bool withChildren = true);
  /// Advances the simulation by `seconds` at once (warming an effect up).
  void Simulate(float seconds);

  /// Emitting (played, not stopped, not paused, cycle not over).
  [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
  [[nodiscard]] bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  [[nodiscard]] bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  /// Playing or with live particles.
  [[nodiscard]] bool isAlive() const { return isPlaying() || !particles_.empty(); }
  /// Seconds into the current cycle.
  [[nodiscard]] float time() const { return time_; }
  [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
  /// Emits `count` particles now, whatever the state.
  void Emit(int count);

  /// Local-space particles are drawn through this (the transform's matrix);
  /// world-space ones need the identity.
  [[nodiscard]] Matrix4x4 simulationToWorld() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Step(float dt);
  void EmitOne();
  float RandomIn(Vector2 range);

  std::vector<Particle> particles_;
  std::mt19937 rng_{0x9a17u};
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool burstDone_ = false;
  bool autoPlayPending_ = false;  // playOnAwake, applied on the first update after enabling
  float time_ = 0;
  float emitCarry_ = 0;
};

}  // namespace engine
