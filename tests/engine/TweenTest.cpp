/*
 * Plays single tweens on a test host and checks the values they write, their callbacks and the
 * state of their handles. Each test makes its own host, starts tweens through the factory
 * functions, then steps frames, mostly of a chosen length so that the expected value can be worked
 * out from the time played. Tweens write through setter callbacks or straight into a transform,
 * and a target ties a tween's life to an object. The later tests cover restarting, handles whose
 * tween is gone, and callbacks that make or kill tweens in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

// A component with one plain number, so that a tween can have something other than a transform as
// its target.
struct Gauge : Behaviour {
  float fill = 0;
};

using enginetest::ExpectNear;

}  // namespace

TEST(Tween, FloatRunsFromStartValueWithDefaultOutQuad) {
  TestHost host;
  host.set_frameDelta(0.1);
  float value = 2;
  auto t = tween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f);
  host.Step(5);
  // OutQuad is 1 - (1 - t)^2, which gives 0.75 at t = 0.5, so the value is 3.5.
  EXPECT_NEAR(value, 2 + 2 * 0.75f, 1e-5f);  // OutQuad at half time
  host.Step(5);
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_FALSE(t.IsActive());

  // Applies to the tween made next, which sets no ease itself. Half way from 4 to 0 it must read
  // 2, where OutQuad would already be at 1.
  tween::SetDefaultEase(Ease::Linear);
  tween::To([&] { return value; }, [&](float v) { value = v; }, 0.0f, 1.0f);
  host.Step(5);
  EXPECT_NEAR(value, 2.0f, 1e-5f);
}

TEST(Tween, StartValueIsReadWhenTheDelayEnds) {
  TestHost host;
  host.set_frameDelta(0.1);
  float value = 0;
  tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  host.Step(2);
  value = 5;  // changed while the tween waits
  host.Step(3);
  EXPECT_FLOAT_EQ(value, 5.0f);  // the delay just ended, no time left over
  host.Step(5);
  // Half way from 5 to 10. A start value read when the tween was made would have been 0 and given
  // 5 here.
  EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST(Tween, IntegerTweenWritesEachIntegerValue) {
  TestHost host;
  std::vector<int> seen;
  tween::Int(0, 10, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  // The extra 0.1 s makes sure the end is reached whatever rounding the frame times bring.
  host.StepSeconds(1.1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 10);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // As a set the values show that no integer was skipped; repeats over several frames are allowed.
  std::set<int> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  // Counting down, as a coin label does when coins are spent.
  int label = -1;
  int balance = 7;
  // The start is read from balance but the result goes to label, so the source stays at 7 during
  // the count. Label begins at -1, a value the tween never passes, so a 0 there must have been
  // written.
  tween::To([&] { return balance; }, [&](int v) { label = v; }, 0, 1.0f);
  host.StepSeconds(1.1);
  EXPECT_EQ(label, 0);
}

TEST(Tween, LoopsRestartAndYoyo) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    // Times with a fraction of .25 fall inside a loop, so they also tell the direction: 1.25 s
    // gives 0.25 on a restart but 0.75 on the way back of a yoyo.
    double at;  // seconds after start (one loop is 1 s, Linear, 0 -> 1)
    float expected;
  };
  const Case cases[] = {
      {"restart, second loop", 3, LoopType::Restart, 1.25, 0.25f},
      {"restart, ends at the end", 3, LoopType::Restart, 3.5, 1.0f},
      {"yoyo, coming back", 2, LoopType::Yoyo, 1.25, 0.75f},
      {"yoyo, even count ends at the start", 2, LoopType::Yoyo, 2.5, 0.0f},
      {"yoyo, odd count ends at the end", 3, LoopType::Yoyo, 3.5, 1.0f},
      {"yoyo, third loop goes out again", 3, LoopType::Yoyo, 2.25, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.set_frameDelta(0.05);
    float value = 0;
    int steps = 0;
    int completes = 0;
    tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    host.StepSeconds(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    // Past the last loop each one has been counted and completion came once. Before that the whole
    // seconds are the finished loops: 2.25 s makes 2, with no completion yet.
    if (c.at > c.loops) {
      EXPECT_EQ(steps, c.loops);
      EXPECT_EQ(completes, 1);
    } else {
      EXPECT_EQ(steps, static_cast<int>(c.at));
      EXPECT_EQ(completes, 0);
    }
  }
}

TEST(Tween, EndlessLoopRunsUntilKilled) {
  TestHost host;
  float value = 0;
  int kills = 0;
  bool completed = false;
  auto t = tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f)
               .SetLoops(-1, LoopType::Yoyo)
               .OnComplete([&] { completed = true; })
               .OnKill([&] { ++kills; });
  host.StepSeconds(10);
  EXPECT_TRUE(t.IsPlaying());
  // Ten seconds hold 40 loops of 0.25 s; one less is accepted because summed frame times may fall
  // just short.
  EXPECT_GE(t.CompletedLoops(), 39);
  t.Kill();
  t.Kill();  // a dead handle does nothing
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(completed);
  // Taken after the kill, which leaves the value where it was instead of moving it to an end.
  float frozen = value;
  host.Step(10);
  EXPECT_EQ(value, frozen);
}

TEST(Tween, TweenOutlivingItsTargetIsKilledWithoutTouchingIt) {
  TestHost host;
  auto& go = GameObject::Create("Patient");
  Transform& tr = go.transform();
  auto& gauge = go.AddComponent<Gauge>();
  Gauge* raw = &gauge;  // the setter writes through a raw pointer on purpose: ASan sees any late write
  int kills = 0;
  int completes = 0;
  // Made on a transform, this tween is tied to it without a SetTarget call. The next one works
  // through plain callbacks and has to name its target.
  auto move = tween::LocalMove(tr, {5, 0, 0}, 1.0f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
  auto fill = tween::To([raw] { return raw->fill; }, [raw](float v) { raw->fill = v; }, 1.0f, 1.0f)
                  .SetTarget(&gauge)
                  .OnKill([&] { ++kills; });
  // Paused tweens must be killed with their target too, though no frame advances them.
  Tween paused = tween::ScaleY(tr, 3, 1.0f).OnKill([&] { ++kills; }).Pause();
  auto untied = tween::Float(0, 1, 1.0f, [](float) {});
  host.StepSeconds(0.3);
  EXPECT_GT(gauge.fill, 0.0f);
  Destroy(go);
  host.StepSeconds(1.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(paused.IsActive());
  // The handle has outlived its tween, so this must neither revive it nor run its kill callback
  // again.
  paused.Play();  // nothing to play any more
  host.Step();
  // One for each of the three tied tweens; the untied one has no kill callback.
  EXPECT_EQ(kills, 3);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(untied.IsActive());  // ended on its own
}

TEST(Tween, KillAllTweensOfATarget) {
  TestHost host;
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  tween::LocalMoveX(a.transform(), 3, 1);
  tween::Scale(a.transform(), 2.0f, 1);
  auto other = tween::LocalMoveX(b.transform(), 3, 1);
  // Returns how many tweens it ended: both on this transform, while the one on b goes on.
  EXPECT_EQ(tween::Kill(a.transform()), 2);
  host.StepSeconds(0.5);
  // No frame ran between making the tweens and killing them, so the position was never written.
  EXPECT_EQ(a.transform().localPosition().x, 0.0f);
  EXPECT_GT(b.transform().localPosition().x, 0.0f);

  // With complete: the tweens jump to their end.
  tween::LocalMoveY(a.transform(), 4, 1);
  // Passing true writes the end value at once; the check below needs no frame in between.
  EXPECT_EQ(tween::Kill(a.transform(), true), 1);
  EXPECT_FLOAT_EQ(a.transform().localPosition().y, 4.0f);
  EXPECT_TRUE(other.IsActive());
}

TEST(Tween, TweensWithoutTargetSurviveASceneLoad) {
  TestHost host;
  host.engine().scenes().Register("Clinic", [](Scene&) { GameObject::Create("Room"); });
  host.engine().scenes().LoadSceneNow("Clinic");
  // Made after the first load, so it belongs to the scene that the second load replaces, and its
  // tween must go with it.
  auto& chair = GameObject::Create("Chair");
  auto tied = tween::LocalMoveZ(chair.transform(), 5, 2);
  bool fired = false;
  auto call = tween::DelayedCall(1.0f, [&] { fired = true; });
  host.Step();
  host.engine().scenes().LoadScene("Clinic");
  // The load was only requested above; these frames give it time to happen.
  host.Step(2);
  EXPECT_FALSE(tied.IsActive());
  EXPECT_TRUE(call.IsActive());
  // The call is 1 s long and already has a few frames behind it, so one more second is enough.
  host.StepSeconds(1);
  EXPECT_TRUE(fired);
}

TEST(Tween, DelayedCallsOnRealTimeFireWhilePausedScaledOnesWait) {
  TestHost host;
  int real = 0;
  int scaled = 0;
  tween::DelayedCall(0.5f, [&] { ++real; });  // real time unless told otherwise
  tween::DelayedCall(
      0.5f, [&] { ++scaled; }, TimeMode::Scaled);
  // Scaled time now stands still while StepSeconds goes on feeding real time.
  Time::set_timeScale(0);
  host.StepSeconds(1);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  Time::set_timeScale(1);
  // The scaled call gained nothing while time stood still, so it needs its full 0.5 s from here.
  host.StepSeconds(0.6);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 1);

  // Any tween can run on real time.
  Time::set_timeScale(0);
  float value = 0;
  // With the time scale at 0, a tween on scaled time would stay at its start value.
  tween::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetUpdate(TimeMode::Real);
  host.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST(Tween, ShakeMovesAboutTheStartAndEndsThere) {
  struct Case {
    float duration, strength;
    int vibrato;
  };
  for (Case c : {Case{0.25f, 0.125f, 100}, Case{0.5f, 0.5f, 100}, Case{0.0625f, 0.03125f, 50}}) {
    SCOPED_TRACE(c.duration);
    TestHost host;
    auto& cam = GameObject::Create("Camera");
    // Away from the origin, so that a shake about zero instead of about the start would be
    // noticed.
    const Vector3 start{1, 2, -10};
    cam.transform().set_localPosition(start);
    tween::ShakePosition(cam.transform(), c.duration, c.strength, c.vibrato, 90, false, false);
    float furthest = 0;
    // Ends when the tween does; the limit of 60 frames keeps the test from hanging if it never
    // ends.
    for (int i = 0; i < 60 && tween::Manager().ActiveCount() > 0; ++i) {
      host.Step();
      float off = glm::length(cam.transform().localPosition() - start);
      furthest = std::max(furthest, off);
      // Strength is the furthest the shake may carry the object from its start, with a little room
      // for rounding.
      EXPECT_LE(off, c.strength * 1.0001f);
    }
    // Without a lower limit, a shake that never moved anything would pass as well.
    EXPECT_GT(furthest, c.strength * 0.2f);
    ExpectNear(cam.transform().localPosition(), start, 1e-6f);
  }

  // A strength of 0 on an axis keeps that axis still.
  TestHost host;
  auto& cam = GameObject::Create("Camera");
  tween::ShakePosition(cam.transform(), 0.5f, Vector3(1, 1, 0), 30);
  for (int i = 0; i < 20; ++i) {
    host.Step();
    EXPECT_EQ(cam.transform().localPosition().z, 0.0f);
  }
}

TEST(Tween, CatmullRomPathPassesThroughItsPoints) {
  TestHost host;
  // Four seconds at this rate give about 960 samples, close enough together for one to land within
  // 0.02 of each point.
  host.set_frameDelta(1.0 / 240);
  auto& cam = GameObject::Create("Camera");
  auto& root = GameObject::Create("Root");
  cam.transform().SetParent(&root.transform(), false);
  root.transform().set_position({100, 0, 0});  // the path is local: the parent's place must not matter
  const std::vector<Vector3> points = {{1, 0, 0}, {1, 2, 1}, {-1, 2, 3}, {0, 0, 4}};
  tween::LocalPath(cam.transform(), points, 4.0f).SetEase(Ease::Linear);
  // Starts far above any real distance, so the first sample replaces it.
  std::vector<float> closest(points.size(), 1e9f);
  std::vector<Vector3> trail;
  while (tween::Manager().ActiveCount() > 0) {
    host.Step();
    Vector3 p = cam.transform().localPosition();
    trail.push_back(p);
    // Keeps, for each point, the smallest distance that any frame has come to it.
    for (size_t k = 0; k < points.size(); ++k) closest[k] = std::min(closest[k], glm::distance(p, points[k]));
  }
  for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(closest[k], 0.02f) << "point " << k;
  ExpectNear(cam.transform().localPosition(), points.back(), 1e-5f);
  // An even pace: no frame moves much more than the average.
  float total = 0, longest = 0;
  for (size_t k = 1; k < trail.size(); ++k) {
    float step = glm::distance(trail[k], trail[k - 1]);
    total += step;
    longest = std::max(longest, step);
  }
  // The trail has one step fewer than it has samples, hence the - 1 in the average. A pace that
  // depended on the uneven spacing of the points would show up as a long step.
  EXPECT_LT(longest, 1.5f * total / static_cast<float>(trail.size() - 1));
}

TEST(Tween, RotationsFastAndBeyond360) {
  TestHost host;
  host.set_frameDelta(0.125);
  auto& wheel = GameObject::Create("Wheel");
  auto spin = tween::LocalRotate(wheel.transform(), {0, 0, 3600}, 1.0f, RotateMode::FastBeyond360)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1);
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    host.Step();
    seen.push_back(wheel.transform().localEulerAngles().z);
  }
  // 450 degrees per frame: 90, 180, 270, 0 (mod 360).
  EXPECT_NEAR(seen[0], 90, 1e-2f);
  EXPECT_NEAR(seen[1], 180, 1e-2f);
  EXPECT_NEAR(seen[2], 270, 1e-2f);
  // Four frames make 1800 degrees, five full turns; fmod also accepts a reading of 360 as 0.
  EXPECT_NEAR(std::fmod(seen[3], 360.0f), 0, 1e-2f);
  spin.Kill();

  // Relative: "turn by" 360 really turns.
  auto& loader = GameObject::Create("Spinner");
  tween::LocalRotate(loader.transform(), {0, 0, 360}, 1.0f, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear);
  // Two of eight frames, a quarter of the way: 90 degrees. Taken as an orientation, 360 would
  // equal the start and nothing would turn.
  host.Step(2);
  EXPECT_NEAR(loader.transform().localEulerAngles().z, 90, 1e-2f);

  // Fast: the short way to the target orientation.
  auto& head = GameObject::Create("Head");
  head.transform().set_localEulerAngles({0, 350, 0});
  // From 350 to 10 the short way is 20 degrees through 0, so half time stands at 0. Running the
  // numbers down from 350 to 10 would pass 180 there.
  tween::LocalRotate(head.transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  host.Step(4);
  // Compares orientations by the angle between them, since Euler readings of 0 and 360 mean the
  // same turn.
  EXPECT_NEAR(math::Angle(head.transform().localRotation(), math::Euler(0, 0, 0)), 0, 0.05f);
  host.Step(4);
  EXPECT_NEAR(math::Angle(head.transform().localRotation(), math::Euler(0, 10, 0)), 0, 0.05f);
}

TEST(Tween, MovesAndScalesByAxisRelativeAndWorld) {
  TestHost host;
  host.set_frameDelta(0.25);
  auto& parent = GameObject::Create("Tray");
  parent.transform().set_position({10, 0, 0});
  auto& coin = GameObject::Create("Coin", &parent.transform());
  coin.transform().set_localPosition({1, 1, 1});
  // Two tweens move the same transform at once, each on its own axis. If either wrote the whole
  // position, it would undo the other; z has to keep its 1.
  tween::LocalMoveX(coin.transform(), 3, 1).SetEase(Ease::Linear);
  tween::LocalMoveY(coin.transform(), 1, 1).SetRelative().SetEase(Ease::Linear);  // by 1: to 2
  tween::ScaleZ(coin.transform(), 4, 1);
  host.Step(4);
  ExpectNear(coin.transform().localPosition(), {3, 2, 1});
  ExpectNear(coin.transform().localScale(), {1, 1, 4});

  tween::Move(coin.transform(), {0, 0, 0}, 1);  // world: local -10 under the tray
  host.Step(4);
  ExpectNear(coin.transform().position(), {0, 0, 0});
  // The parent stands at x = 10, so world 0 is -10 in its space.
  ExpectNear(coin.transform().localPosition(), {-10, 0, 0});
}

TEST(Tween, VectorAndColourValues) {
  TestHost host;
  host.set_frameDelta(0.25);
  Color tint = Color::White();
  Vector2 anchored{0, 0};
  // From white, red stays at 1 while green, blue and alpha fall to 0, which puts them at 0.5 half
  // way.
  tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color(1, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
  tween::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(100, -50), 1.0f).SetEase(Ease::Linear);
  host.Step(2);
  EXPECT_NEAR(tint.g, 0.5f, 1e-5f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-5f);
  EXPECT_NEAR(anchored.x, 50, 1e-4f);
  host.Step(2);
  // Compared exactly: the last frame must land on the end value itself, not on a rounded blend.
  EXPECT_EQ(tint, Color(1, 0, 0, 0));
  EXPECT_EQ(anchored, Vector2(100, -50));
}

TEST(Tween, CustomEaseCurveAndFunction) {
  TestHost host;
  host.set_frameDelta(0.25);
  float a = 0, b = 0;
  // This curve is symmetric, so half time gives half the value, 50.
  tween::Float(0, 100, 1, [&](float v) { a = v; }).SetEase(EaseCurve::EaseInOut(0, 0, 1, 1));
  // A plain function of the time fraction serves as an ease too: 0.5 cubed is 0.125, hence 12.5 at
  // half time.
  tween::Float(0, 100, 1, [&](float v) { b = v; }).SetEase([](float t) { return t * t * t; });
  host.Step(2);
  EXPECT_NEAR(a, 50, 1e-3f);
  EXPECT_NEAR(b, 12.5f, 1e-3f);
  host.Step(2);
  EXPECT_FLOAT_EQ(a, 100);
  EXPECT_FLOAT_EQ(b, 100);
}

TEST(Tween, PausePlayCompleteRestart) {
  TestHost host;
  host.set_frameDelta(0.1);
  float value = 0;
  int completes = 0;
  int starts = 0;
  // Auto-kill is off so that the handle stays usable after completion; the Restart below depends
  // on it.
  auto t = tween::Float(0, 1, 1, [&](float v) { value = v; })
               .SetEase(Ease::Linear)
               .SetAutoKill(false)
               .OnStart([&] { ++starts; })
               .OnComplete([&] { ++completes; });
  host.Step(3);
  t.Pause();
  host.Step(3);
  // Three frames played and three spent paused leave 0.3, not 0.6.
  EXPECT_NEAR(value, 0.3f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  host.Step(2);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  t.Complete();
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsActive());  // kept: no auto-kill
  EXPECT_TRUE(t.IsComplete());
  t.Restart();
  // Restart writes the start value at once, before the next frame.
  EXPECT_FLOAT_EQ(value, 0.0f);
  host.Step(4);
  EXPECT_NEAR(value, 0.4f, 1e-5f);
  host.Step(6);
  // Ten frames after the restart make a full run, so completion is reported a second time.
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(starts, 1);  // OnStart only the first time
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

// Restart puts a started tween back at its start, and it waits out its
// delay again before it moves: a float without a target and a move of one.
TEST(Tween, ARestartedTweenWaitsOutItsDelayAgain) {
  struct Case {
    const char* name;
    bool move;
  };
  for (const Case& c : {Case{"float", false}, Case{"local move", true}}) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.set_frameDelta(0.1);
    float value = 0;
    auto& go = GameObject::Create("Mover");
    // Lets both cases share the checks below: the object's x for the move, the plain number for
    // the float.
    auto read = [&] { return c.move ? go.transform().localPosition().x : value; };
    Tween t = c.move ? tween::LocalMoveX(go.transform(), 1, 1) : tween::Float(0, 1, 1, [&](float v) { value = v; });
    t.SetEase(Ease::Linear).SetDelay(0.3f).SetAutoKill(false);
    host.Step(8);  // the delay, then half the tween
    EXPECT_NEAR(read(), 0.5f, 1e-5f);
    t.Restart();
    EXPECT_FLOAT_EQ(read(), 0.0f);
    // These 0.3 s are used up by the delay. If Restart skipped it, the value would be 0.3 by now.
    host.Step(3);
    EXPECT_NEAR(read(), 0.0f, 1e-5f);  // waiting again
    host.Step(4);
    EXPECT_NEAR(read(), 0.4f, 1e-5f);
    host.Step(10);
    EXPECT_FLOAT_EQ(read(), 1.0f);
  }
}

TEST(Tween, StaleHandlesNeverReachAReusedSlot) {
  TestHost host;
  float first = 0, second = 0;
  // Kept after its tween has ended, to act as the stale handle below.
  auto old = tween::Float(0, 1, 0.1f, [&](float v) { first = v; });
  host.StepSeconds(0.2);
  EXPECT_FALSE(old.IsActive());
  auto fresh = tween::Float(0, 1, 1.0f, [&](float v) { second = v; });
  // Both handles share an index, so the index alone can't tell them apart; the calls below must
  // still not reach the new tween.
  EXPECT_EQ(fresh.id().index, old.id().index);  // the slot was reused
  old.Kill();
  old.Pause();
  old.SetEase(Ease::InBounce);
  EXPECT_TRUE(fresh.IsPlaying());
  host.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(second, 1.0f);
  // A handle that never had a tween takes the same calls without effect.
  Tween none;
  none.Kill();
  EXPECT_FALSE(none.IsActive());
}

TEST(Tween, CallbacksMayMakeAndKillTweensWhileTheFrameRuns) {
  TestHost host;
  host.set_frameDelta(0.1);
  std::vector<Tween> made;
  float chained = 0;
  int calls = 0;
  // Five seconds long, so being inactive after one frame can only come from the kill.
  Tween victim = tween::Float(0, 1, 5, [](float) {});
  // A setter that adds many tweens on its first call (the pool grows under
  // it) and kills another one.
  tween::Float(0, 1, 1, [&, victim](float) mutable {
    // Just the first write does this; the setter runs again on later frames.
    if (calls++ == 0) {
      for (int i = 0; i < 2000; ++i) made.push_back(tween::Float(0, 1, 1, [](float) {}));
      victim.Kill();
    }
  });
  // Lasts exactly one frame, so its completion callback makes the chained tween while the first
  // frame is still being worked through.
  tween::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] {
    tween::Float(0, 5, 0.2f, [&](float v) { chained = v; }).SetEase(Ease::Linear);
  });
  host.Step();
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(chained, 0.0f);  // made during the frame: starts on the next
  // Tweens made inside the frame get none of its time, however many were added.
  for (const Tween& t : made) EXPECT_NEAR(t.Elapsed(), 0.0f, 1e-6f);
  host.Step();
  // One frame of 0.1 s is half of the chained tween's 0.2 s, so 2.5 of 5.
  EXPECT_NEAR(chained, 2.5f, 1e-4f);
  EXPECT_NEAR(made.front().Elapsed(), 0.1f, 1e-6f);
}
