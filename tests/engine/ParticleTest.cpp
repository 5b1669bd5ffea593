/*
 * Drives particle effects frame by frame through a test host and checks their playback, clock,
 * coordinate space and presets. Fields are set on the component directly and take effect as the
 * host steps, so most checks follow a Step or StepSeconds. Play, Pause and Stop on a parent's
 * effect also act on effects in child objects. The preset test needs no steps: it compares
 * snapshots of the fields.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Gives 0 when there are no particles, so it can be called on an effect that has ended.
float MaxAlpha(const ParticleEffect& fx) {
  float a = 0;
  for (auto& p : fx.particles()) a = std::max(a, p.color.a);
  return a;
}

}  // namespace

TEST(Particle, LoopingEffectEmitsUntilStoppedThenFadesOut) {
  TestHost host;
  auto& fx = GameObject::Create("Sparks").AddComponent<ParticleEffect>(ParticleKind::Sparks);
  host.StepSeconds(2.0);
  EXPECT_TRUE(fx.isPlaying()) << "plays on awake and loops";
  EXPECT_GT(fx.particleCount(), 5);

  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_TRUE(fx.isAlive()) << "live particles stay after a stop";
  // Count and alpha are taken right after the stop, as the baseline for the checks below: the
  // count may only stay or fall, and the strongest alpha must drop.
  int before = fx.particleCount();
  float alpha = MaxAlpha(fx);
  host.StepSeconds(0.15);
  EXPECT_LE(fx.particleCount(), before) << "no new particles";
  EXPECT_LT(MaxAlpha(fx), alpha) << "they fade";
  // startLifetime is a range and y its upper end, so this wait outlasts even a particle emitted
  // just before the stop.
  host.StepSeconds(fx.startLifetime.y);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_TRUE(fx.isStopped());
}

TEST(Particle, OneShotBurstEndsByItselfAndPlayRestartsIt) {
  TestHost host;
  auto& go = GameObject::Create("Confetti");
  auto& fx = go.AddComponent<ParticleEffect>(ParticleKind::Confetti);
  // Must be set before the first Step, or the effect would start by itself and the isAlive check
  // would fail.
  fx.playOnAwake = false;
  host.Step();
  EXPECT_FALSE(fx.isAlive());
  fx.Play();
  host.Step();
  EXPECT_EQ(fx.particleCount(), fx.burstCount);
  fx.Play();  // already playing: no second burst
  host.Step();
  EXPECT_EQ(fx.particleCount(), fx.burstCount);
  // A particle may be born as late as the end of duration and live for startLifetime.y more; the
  // extra 0.1 covers rounding to whole frames.
  host.StepSeconds(fx.duration + fx.startLifetime.y + 0.1);
  EXPECT_FALSE(fx.isAlive());
  fx.Play();
  host.Step();
  EXPECT_EQ(fx.particleCount(), fx.burstCount);
}

TEST(Particle, StopAndClearPauseAndHidingAffectChildrenToo) {
  TestHost host;
  auto& root = GameObject::Create("Effect");
  auto& smoke = root.AddComponent<ParticleEffect>(ParticleKind::Smoke);
  // The Sparks object hangs under root, so the calls made on smoke below have to reach it through
  // the hierarchy.
  auto& child = GameObject::Create("Sparks", &root.transform()).AddComponent<ParticleEffect>(ParticleKind::Sparks);
  host.StepSeconds(1.0);
  ASSERT_GT(child.particleCount(), 0);

  smoke.Pause();
  // auto copies the position; a reference into the particle list would compare the value with
  // itself.
  auto frozen = child.particles().front().position;
  host.StepSeconds(0.1);
  EXPECT_EQ(child.particles().front().position, frozen);
  EXPECT_TRUE(child.isPaused());
  smoke.Play();
  EXPECT_TRUE(child.isPlaying());

  smoke.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  // Counts are not negative, so a sum of 0 means both effects are empty.
  EXPECT_EQ(smoke.particleCount() + child.particleCount(), 0);
  smoke.Play();
  host.StepSeconds(1.0);
  ASSERT_GT(child.particleCount(), 0);
  // Switching off the root, not the child's own object, must be enough to clear the child's
  // particles.
  root.SetActive(false);
  EXPECT_EQ(child.particleCount(), 0) << "a hidden effect is over";
  root.SetActive(true);
  host.Step();
  EXPECT_TRUE(child.isPlaying()) << "and starts fresh when shown";
}

TEST(Particle, SimulatesOnScaledTimeUnlessToldOtherwiseAndGathersForDrawing) {
  TestHost host;
  auto& scaled = GameObject::Create("A").AddComponent<ParticleEffect>(ParticleKind::Water);
  auto& real = GameObject::Create("B").AddComponent<ParticleEffect>(ParticleKind::Water);
  real.useUnscaledTime = true;
  host.StepSeconds(0.2);
  // After 0.2 s at normal speed, 0.5 s pass with scaled time stopped: scaled should read about 0.2
  // and real about 0.7. The bounds 0.25 and 0.65 leave 0.05 for frame rounding.
  Time::set_timeScale(0);
  host.StepSeconds(0.5);
  EXPECT_LT(scaled.time(), 0.25f);
  EXPECT_GT(real.time(), 0.65f);
  Time::set_timeScale(1);

  RenderFrame frame;
  GatherRenderFrame(host.engine(), frame);
  EXPECT_EQ(frame.particles.size(), 2u);
  scaled.gameObject().SetActive(false);
  // The same frame is filled again, so gathering has to replace the old entries: adding to them
  // would give 3, not 1.
  GatherRenderFrame(host.engine(), frame);
  EXPECT_EQ(frame.particles.size(), 1u);
}

TEST(Particle, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  TestHost host;
  auto& go = GameObject::Create("Dust");
  auto& fx = go.AddComponent<ParticleEffect>(ParticleKind::Dust);
  // Strong drag keeps particles near the point of emission, so their position tells where the
  // object stood at the time.
  fx.drag = 50;  // nearly still
  go.transform().set_position({10, 0, 0});
  host.Step();
  ASSERT_GT(fx.particleCount(), 0);
  go.transform().set_position({-10, 0, 0});
  host.Step();
  // The object has moved from x = 10 to x = -10. A particle that followed it would be near -10, so
  // anything above 9 was left where it was emitted.
  EXPECT_GT(fx.particles().front().position.x, 9.0f);
  fx.simulationSpace = ParticleSimulationSpace::Local;
  // In local space the matrix carries the origin to the object's position, now x = -10.
  EXPECT_NEAR((fx.simulationToWorld() * Vector4(0, 0, 0, 1)).x, -10.0f, 1e-5f);
}

namespace {

// The fields a preset sets, side by side, for comparing two looks.
struct PresetFields {
  // Copies each value, so the snapshot does not change when the effect does. A field that presets
  // set must be added both here and to the members below, or the comparison will miss it.
  explicit PresetFields(const ParticleEffect& e)
      : duration(e.duration),
        looping(e.looping),
        maxParticles(e.maxParticles),
        startLifetime(e.startLifetime),
        startSpeed(e.startSpeed),
        startSize(e.startSize),
        startRotation(e.startRotation),
        angularVelocity(e.angularVelocity),
        startColors(e.startColors),
        gravityModifier(e.gravityModifier),
        drag(e.drag),
        emissionRate(e.emissionRate),
        burstCount(e.burstCount),
        shape(e.shape),
        shapeRadius(e.shapeRadius),
        coneAngle(e.coneAngle),
        endAlpha(e.endAlpha),
        fadeInFraction(e.fadeInFraction),
        endSizeScale(e.endSizeScale),
        kind(e.kind) {}
  float duration;
  bool looping;
  int maxParticles;
  Vector2 startLifetime, startSpeed, startSize, startRotation, angularVelocity;
  std::vector<Color> startColors;
  float gravityModifier, drag, emissionRate;
  int burstCount;
  ParticleShape shape;
  float shapeRadius, coneAngle, endAlpha, fadeInFraction, endSizeScale;
  ParticleKind kind;
  // Compares member by member and exactly, floats included: a preset has to assign the same
  // values, not close ones.
  bool operator==(const PresetFields&) const = default;
};

// Kept by hand: a new kind is tested only once it is listed here.
constexpr ParticleKind kAllParticleKinds[] = {ParticleKind::Custom, ParticleKind::Confetti,  ParticleKind::Sparks,
                                              ParticleKind::Smoke,  ParticleKind::CoinBurst, ParticleKind::Debris,
                                              ParticleKind::Blood,  ParticleKind::Spray,     ParticleKind::Water,
                                              ParticleKind::Shine,  ParticleKind::Dust};

}  // namespace

// A preset sets a whole look: whatever the effect looked like before (another
// preset, or fields set by hand), applying one gives what an effect made with
// it has; Custom is the default look.
TEST(Particle, APresetSetsTheWholeLookWhateverCameBefore) {
  TestHost host;
  GameObject& go = GameObject::Create("Effects");
  auto& plain = go.AddComponent<ParticleEffect>();
  auto& custom = go.AddComponent<ParticleEffect>(ParticleKind::Custom);
  EXPECT_TRUE(PresetFields(custom) == PresetFields(plain)) << "Custom is the default look";
  for (ParticleKind kind : kAllParticleKinds) {
    // A component made directly with the kind is the reference for the inner loop.
    const PresetFields fresh(go.AddComponent<ParticleEffect>(kind));
    EXPECT_EQ(fresh.kind, kind);
    // With 11 kinds this tries 121 pairs, including a kind applied over itself, where just the
    // fields changed by hand need resetting.
    for (ParticleKind before : kAllParticleKinds) {
      auto& fx = go.AddComponent<ParticleEffect>(before);
      // Overrides fields on top of the earlier preset, so a preset that leaves one of them unset
      // shows up as a difference.
      fx.startColors = {Color::Black()}, fx.emissionRate = 123, fx.shape = ParticleShape::Point, fx.maxParticles = 7;
      fx.ApplyPreset(kind);
      EXPECT_TRUE(PresetFields(fx) == fresh) << ParticleKindName(kind) << " applied after " << ParticleKindName(before);
    }
  }
}
