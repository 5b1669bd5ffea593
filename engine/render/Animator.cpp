/*
 * Keeps one current state by name and turns its elapsed cycles into a pose. Each frame Update
 * hands a time step to Advance, which enters a default state if there is none, fires at most one
 * transition, moves the normalized time on and may chain to the state's `next`. pose() works out
 * the offset afresh from that name and time whenever it is asked, so nothing has to be kept in
 * step with it. States are looked up by name on each use, so the list may grow while one is
 * playing.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

Quaternion Turn(float x, float y, float z) { return math::Euler(x, y, z); }

}  // namespace

// Starts from the identity pose, and each motion overwrites just the parts it moves. Angles are in
// degrees. The sines run a whole number of times per cycle, so a looping state may pass a `t` that
// keeps growing and still joins up at each whole cycle.
AnimatorPose EvaluateMotion(ProceduralMotion motion, float t, float amp) {
  AnimatorPose p;
  const float w = 2 * math::kPi * t;  // one cycle per unit of t
  switch (motion) {
    case ProceduralMotion::None: break;
    case ProceduralMotion::Idle: {
      float s = std::sin(w) * amp;
      p.scale = Vector3(1 + 0.015f * s, 1 + 0.025f * s, 1 + 0.015f * s);
      break;
    }
    // The yaw runs one radian ahead of the roll, so the two do not peak together. At t = 0 and amp
    // 1 it is already about 5 degrees, so this motion does not start from rest.
    case ProceduralMotion::Wriggle:
      p.rotation = Turn(0, 6 * amp * std::sin(2 * w + 1.0f), 14 * amp * std::sin(2 * w));
      p.position = Vector3(0.01f * amp * std::sin(2 * w), 0, 0);
      break;
    case ProceduralMotion::Walk:
      // The absolute value turns each half wave into a bob: four bobs per cycle against one full
      // sway of the roll.
      p.position = Vector3(0, 0.02f * amp * std::fabs(std::sin(2 * w)), 0);
      p.rotation = Turn(0, 0, 6 * amp * std::sin(w));
      break;
    case ProceduralMotion::ThumbsUp: {
      // One hop and a lean back per cycle, at rest at the cycle's ends.
      float hop = std::sin(math::kPi * (t - std::floor(t)));
      p.position = Vector3(0, 0.08f * amp * hop, 0);
      p.rotation = Turn(-10 * amp * hop, 0, 0);
      break;
    }
    case ProceduralMotion::Nod: p.rotation = Turn(10 * amp * std::sin(w), 0, 0); break;
    case ProceduralMotion::Shake: p.rotation = Turn(0, 8 * amp * std::sin(4 * w), 0); break;
    case ProceduralMotion::Bounce: p.position = Vector3(0, 0.1f * amp * std::fabs(std::sin(w)), 0); break;
    // Keeps the fraction of the cycle, so t = 1.25 turns to 90 degrees; `amp` plays no part.
    case ProceduralMotion::Spin: p.rotation = Turn(0, 360.0f * (t - std::floor(t)), 0); break;
    case ProceduralMotion::Pulse: {
      float s = 1 + 0.1f * amp * std::sin(w);
      p.scale = Vector3(s);
      break;
    }
    case ProceduralMotion::Smile: {
      // The raised cosine goes 0, 1, 0 over a cycle, so the face starts and ends at rest. At t =
      // 0.5 and amp 1, s is 0.05 and the scale is 1.05 wide by 0.975 high.
      float s = 0.05f * amp * (0.5f - 0.5f * std::cos(w));
      p.scale = Vector3(1 + s, 1 - s * 0.5f, 1);
      break;
    }
    case ProceduralMotion::Painful:
      p.scale = Vector3(1.02f, 1 - 0.03f * amp * (0.5f + 0.5f * std::sin(w)), 1);
      p.rotation = Turn(0, 0, 3 * amp * std::sin(6 * w));
      break;
  }
  return p;
}

// Adding a name again updates that state in place and keeps its amplitude and `next`. The returned
// reference points into the vector, so it holds only until another state is appended.
AnimatorState& Animator::AddState(std::string name, ProceduralMotion motion, float length, bool loop) {
  for (auto& s : states_)
    if (s.name == name) {
      s.motion = motion, s.length = length, s.loop = loop;
      return s;
    }
  states_.push_back({std::move(name), motion, length, loop, 1.0f, {}});
  return states_.back();
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const AnimatorState* Animator::Find(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!Find(state)) {
    Log::Warning("Animator.Play: state \"" + std::string(state) + "\" could not be found on " + gameObject().name());
    return;
  }
  current_ = std::string(state);
  // A negative start is raised to 0, but one above 1 is kept. Playing the current state again
  // restarts it.
  normalizedTime_ = std::max(0.0f, normalizedTime);
}

void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}
// A trigger is set by being in the map at all; the stored value is not read.
bool Animator::IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

void Animator::AddTransition(std::string parameter, std::string state) {
  transitions_.push_back({std::move(parameter), std::move(state)});
}

// Transitions are tried in the order they were added and the first match ends the check, so other
// set triggers wait for a later Advance.
void Animator::CheckTransitions() {
  for (auto& t : transitions_) {
    if (triggers_.count(t.parameter)) {
      // Consumed before Play, so the trigger is used up even when the target state is unknown.
      triggers_.erase(t.parameter);
      Play(t.state);
      return;
    }
    // A bool applies for as long as it is true, so without the check on the current state it would
    // restart its target on every Advance.
    if (GetBool(t.parameter) && current_ != t.state) {
      Play(t.state);
      return;
    }
  }
}

AnimatorPose Animator::pose() const {
  const AnimatorState* st = Find(current_);
  if (!st) return {};
  // A finished one-shot state holds its pose at t = 1, though the stored time runs on past it.
  float t = st->loop ? normalizedTime_ : std::min(normalizedTime_, 1.0f);
  return EvaluateMotion(st->motion, t, st->amplitude);
}

void Animator::Advance(float seconds) {
  EnterDefaultState();  // states added after the animator was enabled
  CheckTransitions();
  const AnimatorState* st = Find(current_);
  if (!st) return;
  // The floor keeps a zero or negative length from dividing by zero or running time backwards.
  float length = std::max(1e-4f, st->length);
  normalizedTime_ += seconds * speed / length;
  // With a negative speed the time stops at the start instead of wrapping round.
  if (normalizedTime_ < 0) normalizedTime_ = 0;
  if (!st->loop && normalizedTime_ >= 1.0f && !st->next.empty() && Find(st->next)) {
    float over = normalizedTime_ - 1.0f;
    std::string next = st->next;  // Play replaces what st points into
    Play(next);
    // Carries the overshoot over in seconds, replacing the 0 that Play set. A 2 s state at 1.2 is
    // 0.4 s over, which puts a 0.5 s next state at 0.8. Only one hop is made per call, even if the
    // result is past 1.
    normalizedTime_ = over * length / std::max(1e-4f, Find(next)->length);
  }
}

void Animator::OnEnable() { EnterDefaultState(); }

// Does nothing once a state is current, so Advance can call it every time. An unknown
// `defaultState` falls back to the first state without a warning.
void Animator::EnterDefaultState() {
  if (!current_.empty() || states_.empty()) return;
  if (!defaultState.empty() && Find(defaultState)) {
    current_ = defaultState;
  } else {
    current_ = states_.front().name;
  }
  normalizedTime_ = 0;
}

void Animator::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
