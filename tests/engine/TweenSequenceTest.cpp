/*
 * Builds sequences of tweens, intervals and callbacks on a test host, plays them by stepping whole
 * frames, and checks values, event times and handle states. A sequence is put together first and
 * begins to play when the host steps, so positions on its timeline are fixed before time moves.
 * Where timing matters, a recorder's callbacks store a name with the engine time of the frame in
 * which they fire, and its lookups are compared with times worked out by hand. The later cases
 * pause, complete, nest and kill sequences, or destroy what they animate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Records what happened at which frame time.
struct Timeline {
  TestHost* host;
  std::vector<std::pair<std::string, double>> events;
  // The callback holds a pointer to this recorder and its own copy of the name, so the recorder
  // must stay in place for as long as the callback may fire. Time is read when it fires, not when
  // it is made, and is therefore the time of a frame: something due at 0.72 with 0.05 s frames is
  // noted at 0.75.
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back({what, host->engine().time().time}); };
  }
  [[nodiscard]] int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : events) n += e.first == what;
    return n;
  }
  // Gives the first time a name was noted. A name that never fired gives -1, which can't match an
  // expected time, as those are positive.
  [[nodiscard]] double At(const std::string& what) const {
    for (auto& e : events)
      if (e.first == what) return e.second;
    return -1;
  }
};

}  // namespace

TEST(TweenSequence, StepsCarryLeftoverTimeAndNeverDrift) {
  // Ten 0.1 s steps counting a value up by one each: at every frame the
  // value must be ten times the time played, whatever the frame length.
  for (double dt : {0.1, 0.025, 1.0 / 60, 0.03, 0.07}) {
    SCOPED_TRACE(dt);
    TestHost host;
    host.set_frameDelta(dt);
    Timeline log{&host, {}};
    float value = 0;
    auto seq = Sequence::Create();
    for (int k = 0; k < 10; ++k) {
      // The getter is read when the step begins, so step k runs from k to k + 1 within 0.1 s and
      // the whole chain climbs by 10 a second. If a step lost the time left over from the one
      // before, the value would fall behind.
      seq.Append(tween::To([&] { return value; }, [&](float v) { value = v; }, k + 1.0f, 0.1f).SetEase(Ease::Linear));
      seq.AppendCallback(log.Note("step" + std::to_string(k)));
    }
    seq.OnComplete(log.Note("done"));
    // Number of frames needed to reach 1 s, rounded up: a delta of 0.03 gives 33.3, so 34. The
    // small subtraction keeps a quotient that lands a hair above a whole number from adding a
    // frame.
    const int frames = static_cast<int>(std::ceil(1.0 / dt - 1e-6));
    for (int f = 1; f <= frames; ++f) {
      host.Step();
      // Capped because the last frame can run past the end, as 34 * 0.03 = 1.02 does.
      double played = std::min(1.0, f * dt);
      // With 0.07 s frames, frame 2 has played 0.14 s: step 0 used 0.1, the other 0.04 carries
      // step 1 to 0.4 of its way, and the value is 1.4.
      EXPECT_NEAR(value, 10 * played, 1e-3) << "frame " << f;
      if (f < frames) {
        EXPECT_EQ(log.Count("done"), 0) << "frame " << f;
      }
    }
    EXPECT_EQ(log.Count("done"), 1);
    for (int k = 0; k < 10; ++k) {
      std::string step = "step" + std::to_string(k);
      EXPECT_EQ(log.Count(step), 1) << step;
      // Fired in the first frame that reaches the step's end.
      int frame = static_cast<int>(std::ceil((k + 1) * 0.1 / dt - 1e-6));
      // For step 0 at a delta of 0.03, 0.1 / 0.03 = 3.3 rounds up to frame 4, so its note carries
      // 0.12.
      EXPECT_NEAR(log.At(step), frame * dt, 1e-6) << step;
    }
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST(TweenSequence, JoinInsertPrependAndIntervalsPlaceSteps) {
  TestHost host;
  host.set_frameDelta(0.05);
  Timeline log{&host, {}};
  // A step that animates nothing and just notes its name with "+" at its start and "-" at its end.
  auto step = [&](const char* name, float duration) {
    return tween::Float(0, 1, duration, [](float) {})
        .OnStart(log.Note(std::string(name) + "+"))
        .OnComplete(log.Note(std::string(name) + "-"));
  };
  auto seq = Sequence::Create();
  seq.Append(step("A", 0.5f))         // 0.0 .. 0.5
      .Join(step("B", 0.3f))          // with A: 0.0 .. 0.3
      .Append(step("C", 0.2f))        // after the longest: 0.5 .. 0.7
      .Insert(0.2f, step("D", 1.0f))  // 0.2 .. 1.2
      .Join(step("E", 0.1f))          // with D: 0.2 .. 0.3
      .AppendInterval(0.3f)           // end 1.2 -> 1.5
      .AppendCallback(log.Note("F"))  // 1.5
      .PrependInterval(0.5f)          // everything moves 0.5 later
      .Prepend(step("P", 0.25f))      // and 0.25 more, P first
      .InsertCallback(0.1f, log.Note("G"));
  // 1.5 from the appended part, plus 0.5 and 0.25 put in front. The callback inserted at 0.1 lies
  // inside that and adds nothing.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.25f);
  host.StepSeconds(2.5);
  // Steps placed before the two prepends appear 0.75 later than built: D at 0.2 .. 1.2 becomes
  // 0.95 .. 1.95. G was inserted after them, so its 0.1 counts from the final start. P begins at 0
  // but is noted at 0.05, the time of the first frame.
  const struct {
    const char* name;
    double at;
  } expected[] = {{"P+", 0.05}, {"G", 0.1},   {"P-", 0.25}, {"A+", 0.75}, {"B+", 0.75}, {"B-", 1.05}, {"D+", 0.95},
                  {"E+", 0.95}, {"E-", 1.05}, {"A-", 1.25}, {"C+", 1.25}, {"C-", 1.45}, {"D-", 1.95}, {"F", 2.25}};
  for (auto& e : expected) {
    EXPECT_EQ(log.Count(e.name), 1) << e.name;
    EXPECT_NEAR(log.At(e.name), e.at, 1e-6) << e.name;
  }
}

TEST(TweenSequence, LoopsRestartYoyoAndEndless) {
  TestHost host;
  host.set_frameDelta(0.05);
  auto& box = GameObject::Create("Box");
  int ticks = 0;
  auto restart = Sequence::Create();
  restart.Append(tween::LocalMoveX(box.transform(), 1, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++ticks; })
      .SetLoops(3, LoopType::Restart);
  host.StepSeconds(0.75);
  EXPECT_NEAR(box.transform().localPosition().x, 0.5f, 1e-4f);  // rewound to 0, then half way again
  // 1.75 s in all, past the 1.5 s that three loops take, so the callback inside the sequence has
  // run once per loop.
  host.StepSeconds(1.0);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(restart.IsActive());

  auto& pad = GameObject::Create("Pad");
  auto yoyo = Sequence::Create();
  yoyo.Append(tween::LocalMoveY(pad.transform(), 2, 0.5f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
  // One way takes 0.5 s, so 0.75 s is half way back from 2.
  host.StepSeconds(0.75);
  EXPECT_NEAR(pad.transform().localPosition().y, 1.0f, 1e-4f);  // on the way back
  host.StepSeconds(0.5);
  EXPECT_NEAR(pad.transform().localPosition().y, 0.0f, 1e-4f);

  auto& wheel = GameObject::Create("Wheel");
  int turns = 0;
  auto idle = Sequence::Create();
  // The step callback belongs to the sequence, not to the inner tween, and counts its whole loops:
  // five in 5.5 s.
  idle.Append(
          tween::LocalRotate(wheel.transform(), {0, 0, 3600}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear))
      .SetLoops(-1)
      .OnStepComplete([&] { ++turns; });
  host.StepSeconds(5.5);
  EXPECT_EQ(turns, 5);
  EXPECT_TRUE(idle.IsPlaying());
  idle.Pause();
  idle.Kill();
  EXPECT_FALSE(idle.IsActive());
  // Read after the kill and compared exactly below, so even a tiny late write would show.
  float stopped = wheel.transform().localEulerAngles().z;
  host.Step(10);
  EXPECT_EQ(wheel.transform().localEulerAngles().z, stopped);
}

TEST(TweenSequence, PausedFromACallbackWaitsUntilPlayedAgain) {
  // A screen hands over to another: its sequence pauses in a callback and
  // the other screen resumes it when done.
  TestHost host;
  host.set_frameDelta(0.1);
  Timeline log{&host, {}};
  Sequence seq = Sequence::Create();
  seq.AppendInterval(0.25f)
      .AppendCallback([&] {
        // Note only builds the recorder; the second pair of parentheses runs it right here.
        log.Note("handover")();
        // The pause comes at 0.25 s, inside the third frame, with 0.05 s still to play. The next
        // callback sits at the same moment and must wait as well.
        seq.Pause();
      })
      .AppendCallback(log.Note("after"))
      .Append(tween::Float(0, 1, 0.5f, [](float) {}).OnStart(log.Note("next")))
      .OnComplete(log.Note("done"));
  // A full second, more than the 0.75 s the sequence lasts, so nothing but the pause can be
  // holding it.
  host.Step(10);
  EXPECT_EQ(log.Count("handover"), 1);
  EXPECT_EQ(log.Count("after"), 0);
  EXPECT_EQ(log.Count("next"), 0);
  seq.Play();
  // One frame runs the waiting callback and starts the tween behind it, without firing the
  // handover again.
  host.Step();
  EXPECT_EQ(log.Count("after"), 1);
  EXPECT_EQ(log.Count("next"), 1);
  EXPECT_EQ(log.Count("handover"), 1);
  host.Step(10);
  EXPECT_EQ(log.Count("done"), 1);
}

TEST(TweenSequence, ChainedStepsStartFromWhereThePreviousEnded) {
  TestHost host;
  host.set_frameDelta(0.1);
  auto& tool = GameObject::Create("Tool");
  auto inner = Sequence::Create();
  inner.Append(tween::LocalMoveX(tool.transform(), 3, 0.5f).SetEase(Ease::Linear));
  auto seq = Sequence::Create();
  seq.Append(tween::LocalMoveX(tool.transform(), 1, 0.5f).SetEase(Ease::Linear))
      .Append(inner)  // a nested sequence
      .Append(tween::LocalMoveX(tool.transform(), 0, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
  host.Step(5);
  EXPECT_NEAR(tool.transform().localPosition().x, 1.0f, 1e-4f);
  // 0.3 s into the nested move, which starts from the 1 it finds: 1 + 2 * 0.6 = 2.2.
  host.Step(3);
  EXPECT_NEAR(tool.transform().localPosition().x, 2.2f, 1e-4f);
  host.Step(2 + 5);  // inner done, then the delay
  EXPECT_NEAR(tool.transform().localPosition().x, 3.0f, 1e-4f);
  host.Step(5);
  EXPECT_NEAR(tool.transform().localPosition().x, 0.0f, 1e-4f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST(TweenSequence, AStepWhoseTargetDiesIsDroppedAndTheRestRuns) {
  TestHost host;
  host.set_frameDelta(0.1);
  auto& pimple = GameObject::Create("Pimple");
  Transform* raw = &pimple.transform();
  bool noTrigger = true;
  int kills = 0;
  auto seq = Sequence::Create();
  seq.Append(tween::Scale(*raw, 0.0f, 0.6f).OnKill([&] { ++kills; }))
      .Join(tween::LocalMoveY(*raw, -0.25f, 0.6f))
      .AppendCallback([&] { noTrigger = false; });
  host.Step(2);
  Destroy(pimple);
  // Runs past 0.6 s, where the callback sits. Both tweens have lost their target by then, yet
  // their time on the timeline still leads to it.
  host.Step(10);  // ASan: nothing may write into the destroyed transform
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(noTrigger);
  EXPECT_FALSE(seq.IsActive());

  // A sequence given a target dies with it, callbacks and all.
  auto& ear = GameObject::Create("Ear");
  bool reached = false;
  auto tied = Sequence::Create();
  tied.AppendInterval(0.5f).AppendCallback([&] { reached = true; }).SetTarget(&ear);
  host.Step();
  Destroy(ear);
  // Long enough to pass the callback at 0.5 s, had the sequence lived on.
  host.Step(10);
  EXPECT_FALSE(reached);
  EXPECT_FALSE(tied.IsActive());
}

TEST(TweenSequence, CompleteKillAndStartControl) {
  TestHost host;
  host.set_frameDelta(0.1);
  auto& badge = GameObject::Create("Badge");
  int inner = 0;
  int done = 0;
  auto seq = Sequence::Create();
  seq.Append(tween::Scale(badge.transform(), 2.0f, 1))
      .AppendCallback([&] { ++inner; })
      .Append(tween::LocalMoveZ(badge.transform(), 5, 1))
      .OnComplete([&] { ++done; })
      .Pause();  // made paused: does not start by itself
  host.Step(5);
  EXPECT_EQ(badge.transform().localScale(), Vector3(1));
  // Jumps over both tweens to their end values without a frame being stepped. The completion
  // callback does fire, unlike the one placed on the timeline.
  seq.Complete();  // the sequence's own callbacks are skipped unless asked
  EXPECT_EQ(badge.transform().localScale(), Vector3(2));
  EXPECT_FLOAT_EQ(badge.transform().localPosition().z, 5.0f);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(seq.IsActive());

  auto withCallbacks = Sequence::Create();
  withCallbacks.AppendInterval(1).AppendCallback([&] { ++inner; });
  withCallbacks.Complete(true);
  EXPECT_EQ(inner, 1);

  // Built once it has started: refused with an error, the timeline unchanged.
  auto started = Sequence::Create();
  started.AppendInterval(1);
  host.Step();
  // The frame above has started the sequence, so this call only logs an error and the length stays
  // 1, not 6.
  started.AppendInterval(5);
  EXPECT_FLOAT_EQ(started.Duration(), 1.0f);
  EXPECT_EQ(host.log().CountContaining("Sequence.AppendInterval"), 1);

  // A tween goes into one sequence only.
  auto a = Sequence::Create();
  auto b = Sequence::Create();
  auto step = tween::Float(0, 1, 1, [](float) {});
  a.Append(step);
  // The step already belongs to a, so b stays empty with a length of 0.
  b.Append(step);
  EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
  b.Append(a).Append(a);  // the second time is refused
  a.Append(b);            // a cycle is refused
  // Just the first append of a counted; a second one would have made it 2.
  EXPECT_FLOAT_EQ(b.Duration(), 1.0f);
}
