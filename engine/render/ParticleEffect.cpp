/*
 * Simulates particle effects on the CPU: playback state, emission, motion and fading. A preset row
 * fills the settings through ApplyPreset; Update then passes the frame time to Step, which emits
 * through Emit and EmitOne before it moves, fades and removes particles. OnEnable only marks a
 * pending start, which the next Update turns into Play when playOnAwake is set, unless Play or
 * Stop clears the mark first. Simulate runs the same Step in small slices.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

// The same value as Color::FromHex, made at compile time.
constexpr Color PresetHex(unsigned rgb) {
  // Splits 0xRRGGBB into channels: 0xffb703 gives 1, 183/255 (about 0.72) and 3/255 (about 0.01),
  // with alpha 1.
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

constexpr Color kWhiteColors[] = {Color::White()};
constexpr Color kRainbowColors[] = {PresetHex(0xff4d6d), PresetHex(0xffb703), PresetHex(0x8ac926),
                                    PresetHex(0x1982c4), PresetHex(0x6a4c93), PresetHex(0xff7bd5)};
constexpr Color kSparkColors[] = {PresetHex(0xffd166), PresetHex(0xff9f1c), PresetHex(0xfff3b0)};
constexpr Color kSmokeColors[] = {Color(0.55f, 0.55f, 0.55f, 0.5f), Color(0.7f, 0.7f, 0.7f, 0.45f)};
constexpr Color kCoinColors[] = {PresetHex(0xffd700), PresetHex(0xf4b400)};
constexpr Color kDebrisColors[] = {PresetHex(0x8d6e3f), PresetHex(0xb08d57), PresetHex(0x6b4f2a)};
constexpr Color kBloodColors[] = {PresetHex(0xb00020), PresetHex(0x8b0000)};
constexpr Color kSprayColors[] = {Color(0.75f, 0.95f, 1.0f, 0.6f)};
constexpr Color kWaterColors[] = {Color(0.4f, 0.7f, 1.0f, 0.8f)};
constexpr Color kShineColors[] = {Color(1, 0.95f, 0.6f, 1), Color::White()};
constexpr Color kDustColors[] = {Color(0.85f, 0.8f, 0.7f, 0.7f)};

/// The fields a preset sets; what a row leaves out keeps the default look
/// (the field's default in ParticleEffect).
struct ParticleLook {
  float duration = 1.0f;
  bool looping = false;
  int maxParticles = 200;
  // In the pairs from here to angularVelocity, x and y are the two ends of a range; each particle
  // draws its own value from it.
  Vector2 startLifetime{0.6f, 1.0f};
  Vector2 startSpeed{1.0f, 2.0f};
  Vector2 startSize{0.05f, 0.1f};
  Vector2 startRotation{0, 360};
  Vector2 angularVelocity{0, 0};
  // A view, not a copy, so it has to point at colours that outlive the table, such as the
  // constexpr arrays above.
  std::span<const Color> startColors = kWhiteColors;
  float gravityModifier = 0;
  float drag = 0;
  // Particles per second, while burstCount is released at once at the start of each cycle.
  float emissionRate = 10;
  int burstCount = 0;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  // Degrees from the cone's axis to its edge, so 25 opens 50 degrees across.
  float coneAngle = 25;
  float endAlpha = 0;
  // Share of the lifetime spent fading in, 0 for none.
  float fadeInFraction = 0;
  float endSizeScale = 1;
};

struct ParticlePreset {
  ParticleKind kind;
  ParticleLook look;
};

// Custom is the default look.
const ParticlePreset kParticlePresets[] = {
    {ParticleKind::Confetti,
     {.startLifetime = {1.5f, 2.5f},
      .startSpeed = {3, 6},
      .startSize = {0.05f, 0.1f},
      .angularVelocity = {-360, 360},
      .startColors = kRainbowColors,
      .gravityModifier = 0.3f,
      .drag = 1.0f,
      .emissionRate = 0,
      .burstCount = 60,
      .coneAngle = 35}},
    {ParticleKind::Sparks,
     {.looping = true,
      .startLifetime = {0.2f, 0.4f},
      .startSpeed = {2, 4},
      .startSize = {0.02f, 0.04f},
      .startColors = kSparkColors,
      .gravityModifier = 0.5f,
      .emissionRate = 40,
      .coneAngle = 40,
      .endSizeScale = 0.3f}},
    {ParticleKind::Smoke,
     {.duration = 2.0f,
      .looping = true,
      .startLifetime = {1.5f, 2.5f},
      .startSpeed = {0.2f, 0.5f},
      .startSize = {0.2f, 0.4f},
      .angularVelocity = {-30, 30},
      .startColors = kSmokeColors,
      .gravityModifier = -0.05f,
      .emissionRate = 8,
      .coneAngle = 20,
      .fadeInFraction = 0.15f,
      .endSizeScale = 2.5f}},
    {ParticleKind::CoinBurst,
     {.duration = 0.5f,
      .startLifetime = {1.0f, 1.5f},
      .startSpeed = {3, 5},
      .startSize = {0.15f, 0.2f},
      .angularVelocity = {-540, 540},
      .startColors = kCoinColors,
      .gravityModifier = 1.0f,
      .emissionRate = 0,
      .burstCount = 15,
      .coneAngle = 30,
      .endAlpha = 0.2f}},
    {ParticleKind::Debris,
     {.duration = 0.5f,
      .startLifetime = {0.6f, 1.0f},
      .startSpeed = {1.5f, 3},
      .startSize = {0.04f, 0.08f},
      .angularVelocity = {-720, 720},
      .startColors = kDebrisColors,
      .gravityModifier = 1.0f,
      .emissionRate = 0,
      .burstCount = 12,
      .coneAngle = 60,
      .endAlpha = 0.3f}},
    {ParticleKind::Blood,
     {.duration = 0.5f,
      .startLifetime = {0.5f, 0.9f},
      .startSpeed = {1, 3},
      .startSize = {0.03f, 0.07f},
      .startColors = kBloodColors,
      .gravityModifier = 1.0f,
      .emissionRate = 0,
      .burstCount = 25,
      .coneAngle = 45,
      .endAlpha = 0.4f}},
    {ParticleKind::Spray,
     {.looping = true,
      .startLifetime = {0.3f, 0.5f},
      .startSpeed = {2, 3},
      .startSize = {0.03f, 0.06f},
      .startColors = kSprayColors,
      .drag = 2.0f,
      .emissionRate = 60,
      .coneAngle = 12,
      .endSizeScale = 2.5f}},
    {ParticleKind::Water,
     {.looping = true,
      .startLifetime = {0.5f, 0.8f},
      .startSpeed = {1.5f, 2.5f},
      .startSize = {0.03f, 0.05f},
      .startColors = kWaterColors,
      .gravityModifier = 0.8f,
      .emissionRate = 30,
      .coneAngle = 15,
      .endAlpha = 0.2f}},
    {ParticleKind::Shine,
     {.duration = 1.5f,
      .startLifetime = {0.5f, 1.0f},
      .startSpeed = {0.1f, 0.4f},
      .startSize = {0.08f, 0.16f},
      .startColors = kShineColors,
      .emissionRate = 6,
      .burstCount = 10,
      .shape = ParticleShape::Sphere,
      .shapeRadius = 0.5f,
      .fadeInFraction = 0.3f,
      .endSizeScale = 0.2f}},
    {ParticleKind::Dust,
     {.duration = 0.5f,
      .startLifetime = {0.6f, 1.0f},
      .startSpeed = {0.5f, 1.2f},
      .startSize = {0.1f, 0.2f},
      .startColors = kDustColors,
      .drag = 2.0f,
      .emissionRate = 0,
      .burstCount = 20,
      .shape = ParticleShape::Sphere,
      .shapeRadius = 0.1f,
      .endSizeScale = 2.0f}},
};

// Kinds without a row, Custom among them, get the default look. The results live in static
// storage, so the reference stays valid.
const ParticleLook& LookOf(ParticleKind kind) {
  static const ParticleLook kDefaultLook{};
  for (const ParticlePreset& p : kParticlePresets)
    if (p.kind == kind) return p.look;
  return kDefaultLook;
}

// With children, the effect itself is reached only through the list that GetComponentsInChildren
// returns.
template <class Fn>
void ForEffects(ParticleEffect& self, bool withChildren, Fn&& fn) {
  if (!withChildren) {
    fn(self);
    return;
  }
  for (ParticleEffect* e : self.gameObject().GetComponentsInChildren<ParticleEffect>(true)) fn(*e);
}

}  // namespace

std::string_view ParticleKindName(ParticleKind kind) {
  switch (kind) {
    case ParticleKind::Custom: return "Custom";
    case ParticleKind::Confetti: return "Confetti";
    case ParticleKind::Sparks: return "Sparks";
    case ParticleKind::Smoke: return "Smoke";
    case ParticleKind::CoinBurst: return "CoinBurst";
    case ParticleKind::Debris: return "Debris";
    case ParticleKind::Blood: return "Blood";
    case ParticleKind::Spray: return "Spray";
    case ParticleKind::Water: return "Water";
    case ParticleKind::Shine: return "Shine";
    case ParticleKind::Dust: return "Dust";
  }
  // Reached by a value that matches no case. Having no default label lets compilers warn about a
  // kind without a name.
  return "Custom";
}

ParticleEffect::ParticleEffect() = default;
// Out of line like the default one: inlined into AddComponent, g++ 12 at -O3
// takes the preset's colours for uninitialized.
ParticleEffect::ParticleEffect(ParticleKind preset) { ApplyPreset(preset); }

// Changes settings only: playback state and living particles stay. Those particles keep their own
// start values but follow the new drag, gravity, fade and end size from the next Step.
void ParticleEffect::ApplyPreset(ParticleKind k) {
  // Every field a preset sets, so a preset sets a whole look.
  const ParticleLook& look = LookOf(k);
  duration = look.duration, looping = look.looping, maxParticles = look.maxParticles;
  startLifetime = look.startLifetime, startSpeed = look.startSpeed, startSize = look.startSize;
  startRotation = look.startRotation, angularVelocity = look.angularVelocity;
  // Copies the colours, so editing an effect's list leaves the preset as it was.
  startColors.assign(look.startColors.begin(), look.startColors.end());
  gravityModifier = look.gravityModifier, drag = look.drag;
  emissionRate = look.emissionRate, burstCount = look.burstCount;
  shape = look.shape, shapeRadius = look.shapeRadius, coneAngle = look.coneAngle;
  endAlpha = look.endAlpha, fadeInFraction = look.fadeInFraction, endSizeScale = look.endSizeScale;
  kind = k;
}

// A paused effect just continues, a playing one is left alone, and a stopped one starts over with
// its clock at 0 and its burst due in the next Step.
void ParticleEffect::Play(bool withChildren) {
  ForEffects(*this, withChildren, [](ParticleEffect& e) {
    e.autoPlayPending_ = false;
    if (e.paused_) {
      e.paused_ = false;
      return;
    }
    if (e.playing_) return;
    e.playing_ = true;
    e.emitting_ = true;
    e.burstDone_ = false;
    e.time_ = 0;
    e.emitCarry_ = 0;
  });
}

// By default living particles are not removed: Step goes on moving and fading them although
// nothing new is emitted. Clearing paused_ matters here, since a paused Step would leave them
// frozen.
void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEffects(*this, withChildren, [behavior](ParticleEffect& e) {
    e.autoPlayPending_ = false;
    e.playing_ = false;
    e.emitting_ = false;
    e.paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) e.particles_.clear();
  });
}

void ParticleEffect::Clear(bool withChildren) {
  ForEffects(*this, withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

void ParticleEffect::Pause(bool withChildren) {
  ForEffects(*this, withChildren, [](ParticleEffect& e) {
    // An idle effect without particles is not marked as paused, because the next Play would then
    // only lift the pause and return without starting.
    if (e.playing_ || !e.particles_.empty()) e.paused_ = true;
  });
}

void ParticleEffect::Simulate(float seconds) {
  constexpr float kStep = 1.0f / 60.0f;
  // Small steps keep the motion close to that of normal frames: 0.04 s runs as 1/60, 1/60 and
  // about 0.0067. The limit ignores rounding leftovers.
  while (seconds > 1e-6f) {
    float dt = std::min(kStep, seconds);
    Step(dt);
    seconds -= dt;
  }
}

// Works whether or not the effect is playing; a count of zero or less does nothing.
void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Maps stored particle positions to the world. In World space they are already there, so this is
// the identity.
Matrix4x4 ParticleEffect::simulationToWorld() const {
  return simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorldMatrix() : Matrix4x4(1.0f);
}

// The seed depends only on slot(), so the same slot repeats the same random sequence.
void ParticleEffect::Awake() { rng_.seed(0x9a17u ^ slot()); }

// Waiting for Update gives code that runs in between the chance to change playOnAwake or to call
// Play or Stop.
void ParticleEffect::OnEnable() { autoPlayPending_ = true; }

void ParticleEffect::OnDisable() {
  // A hidden effect is over: it starts fresh when shown again.
  Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleEffect::Update() {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Children are left out because each effect has a pending mark of its own. The Step below runs
    // in the same Update, so the first burst shows without a frame's delay.
    if (playOnAwake) Play(false);
  }
  Step(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float ParticleEffect::RandomIn(Vector2 range) {
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  return range.x + (range.y - range.x) * d(rng_);
}

void ParticleEffect::EmitOne() {
  // At the limit new particles are dropped; old ones are not replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto randomDirection = [&]() {
    // A uniform z with a uniform angle spreads directions evenly over the sphere, without crowding
    // at the poles. max() keeps rounding from passing a negative number to the square root.
    float z = unit(rng_) * 2 - 1, a = unit(rng_) * 2 * math::kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vector3(r * std::cos(a), r * std::sin(a), z);
  };
  Vector3 pos(0), dir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Point: dir = randomDirection(); break;
    case ParticleShape::Sphere:
      dir = randomDirection();
      // The cube root fills the ball evenly: half its volume lies within 0.79 of the radius, which
      // is where a draw of 0.5 lands.
      pos = dir * (shapeRadius * std::cbrt(unit(rng_)));
      break;
    case ParticleShape::Cone: {
      // The square root does the same for the disc: a draw of 0.25 lands at half the radius, which
      // encloses a quarter of the area.
      float a = unit(rng_) * 2 * math::kPi, r = shapeRadius * std::sqrt(unit(rng_));
      pos = Vector3(r * std::cos(a), r * std::sin(a), 0);
      // Uniform over the cone's cap of directions.
      float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
      // Area on a sphere grows evenly with height along the axis, so the cosine is drawn evenly
      // instead of the angle. For 60 degrees cosMax is 0.5, and a draw of 0.5 gives 0.75, about 41
      // degrees off the axis.
      float cz = 1 - unit(rng_) * (1 - cosMax), sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
      float b = unit(rng_) * 2 * math::kPi;
      dir = Vector3(sz * std::cos(b), sz * std::sin(b), cz);
      break;
    }
  }
  Particle p;
  // The floor keeps the lifetime positive even when the range is zero or negative.
  p.lifetime = std::max(0.01f, RandomIn(startLifetime));
  p.startSize = p.size = RandomIn(startSize);
  p.rotation = RandomIn(startRotation);
  p.angularVelocity = RandomIn(angularVelocity);
  Vector3 velocity = dir * RandomIn(startSpeed);
  // World particles are placed once, at birth, so later moves of the object do not drag them
  // along. Velocity takes the rotation only: scaling the object moves the spawn points but not the
  // speed.
  if (simulationSpace == ParticleSimulationSpace::World) {
    Matrix4x4 m = transform().localToWorldMatrix();
    pos = Vector3(m * Vector4(pos, 1));
    velocity = transform().rotation() * velocity;
  }
  p.position = pos;
  p.velocity = velocity;
  if (startColors.empty()) {
    p.startColor = Color::White();
  } else {
    // Both bounds are inclusive. The empty list has to be handled first, as size() - 1 would wrap
    // around.
    std::uniform_int_distribution<size_t> pick(0, startColors.size() - 1);
    p.startColor = startColors[pick(rng_)];
  }
  p.color = p.startColor;
  // A particle can be seen before its first Step when Emit is called from outside; starting clear
  // avoids a flash at full opacity.
  if (fadeInFraction > 0) p.color.a = 0;
  particles_.push_back(p);
}

// Emission comes first, so particles born in this step also age and move by the full dt. The
// second half runs without playing_, which lets leftovers finish after Stop.
void ParticleEffect::Step(float dt) {
  if (paused_ || dt <= 0) return;
  if (playing_ && emitting_) {
    if (!burstDone_) {
      burstDone_ = true;
      Emit(burstCount);
    }
    float emitFor = dt;
    bool cycleEnds = time_ + dt >= duration;
    // A one-time effect emits only up to its end: with duration 0.5, time 0.49 and dt 0.02,
    // emission counts for 0.01 s.
    if (cycleEnds && !looping) emitFor = std::max(0.0f, duration - time_);
    emitCarry_ += emissionRate * emitFor;
    // Whole particles are emitted and the fraction is carried over, so low rates hold at high
    // frame rates: 30 per second at 0.02 s adds 0.6 a step and emits 0, 1, 0, 1.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ += dt;
    if (cycleEnds) {
      if (looping) {
        // The overshoot is kept so loops do not drift: 1.01 in a cycle of 1 becomes 0.01. A zero
        // duration is handled apart because fmod by zero gives NaN. Resetting burstDone_ repeats
        // the burst in the next cycle.
        time_ = duration > 0 ? std::fmod(time_, duration) : 0.0f;
        burstDone_ = false;
      } else {
        time_ = duration;
        emitting_ = false;
      }
    }
  }
  // A negative modifier makes particles rise: -0.05 for smoke gives about +0.49 upwards.
  Vector3 gravity(0, -kGravity * gravityModifier, 0);
  // Local particles live in the object's rotated space, so world down is turned into that space to
  // keep them falling straight down.
  if (simulationSpace == ParticleSimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
  // Drag 2 at 0.02 s keeps 0.96 of the velocity. The floor stops a long frame from reversing the
  // motion.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    float t = math::Clamp01(p.normalizedAge());
    // endAlpha scales the particle's own alpha rather than replacing it: 0.2 gives a factor of 0.6
    // halfway through life.
    float fade = math::Lerp(1.0f, endAlpha, t);
    // The fade-in multiplies the fade-out: with a fraction of 0.3 and endAlpha 0, age 0.15 gives
    // 0.85 × 0.5 = 0.425.
    if (fadeInFraction > 0 && t < fadeInFraction) fade *= t / fadeInFraction;
    p.color = p.startColor;
    p.color.a = p.startColor.a * fade;
    p.size = p.startSize * math::Lerp(1.0f, endSizeScale, t);
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  // A finished one-time effect stops once its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
