/*
 * Carries out calls made on tween and sequence handles by changing the runtime's data for that
 * tween. Settings, controls and queries first look the tween up through live(), and a null result
 * turns the call into a no-op or a neutral answer. Calls that would break a sequence's timing are
 * refused with a warning once the tween is nested. The building steps of a sequence go through
 * Editable, which also requires that it has not started. They share two values: the sequence's
 * duration, where Append places the next step, and lastStart, where Join does.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenRuntime.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

void Refuse(const char* what, const char* why) { Log::Warning(std::string("Tween.") + what + ": " + why); }

}  // namespace

// The manager is looked up by serial number rather than held by pointer, so a handle may outlast
// it. The result is meant for use within one call, since any later kill can make it out of date.
tween_detail::TweenRuntime* Tween::live() const {
  TweenManager* manager = TweenManager::FromSerial(owner_);
  if (!manager) return nullptr;
  tween_detail::TweenRuntime* m = &manager->runtime();
  if (!m->Valid(id_)) return nullptr;
  // Its target is gone: the next frame kills it; it is over already.
  const auto& h = m->hot_[id_.index];
  if (h.targetSlot && !m->TargetOf(h)) return nullptr;
  return m;
}

// --- Settings ------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  // Custom comes without a function here, so it is stored as Linear rather than pointing at a
  // customEase that may not be set.
  if (auto* m = live()) m->hot_[id_.index].ease = ease == Ease::Custom ? Ease::Linear : ease;
  return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
  if (auto* m = live()) {
    // The curve moves into the function, so the tween owns it and the caller need not keep one.
    m->EnsureExtra(id_.index, true).customEase = [c = std::move(curve)](float t) { return c.Evaluate(t); };
    m->hot_[id_.index].ease = Ease::Custom;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
  // An empty function would throw when called, so it is ignored and the present ease stays.
  if (!ease) return *this;
  if (auto* m = live()) {
    m->EnsureExtra(id_.index, true).customEase = std::move(ease);
    m->hot_[id_.index].ease = Ease::Custom;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  auto* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  // Once nested, the delay has already been added to the item's start on the timeline, so changing
  // it here would not move the tween.
  if (h.flags & (tween_detail::kNested | tween_detail::kStarted)) {
    Refuse("SetDelay", "the tween has started or is in a sequence; set the delay before");
    return *this;
  }
  // NaN, infinity and negative values all become no delay.
  h.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  m->meta_[id_.index].startDelay = h.delay;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  auto* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  // The sequence worked out the item's end from the loop count when the tween was added, so a
  // later change would leave that end wrong.
  if (h.flags & tween_detail::kNested) {
    Refuse("SetLoops", "the tween is in a sequence; set its loops before adding it");
    return *this;
  }
  // Any negative count is stored as -1 and 0 as 1, so -5 means endless and the stored count is
  // never 0.
  h.loops = loops < 0 ? -1 : std::max(1, loops);
  m->meta_[id_.index].loopType = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  auto* m = live();
  if (!m) return *this;
  // Relative values are resolved at the start, as CapturePath does with its points, so a change
  // after that would come too late.
  if (m->hot_[id_.index].flags & tween_detail::kStarted) {
    Refuse("SetRelative", "the tween has started");
    return *this;
  }
  m->meta_[id_.index].relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(TimeMode time) {
  auto* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & tween_detail::kNested) {
    Refuse("SetUpdate", "a tween in a sequence runs on its sequence's clock");
    return *this;
  }
  if (time == TimeMode::Real) {
    h.flags |= tween_detail::kRealtime;
  } else {
    h.flags &= static_cast<uint8_t>(~tween_detail::kRealtime);
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  auto* m = live();
  if (!m) return *this;
  // The painting code of transform kinds casts the target to Transform, so an object of another
  // type must not take its place.
  if (tween_detail::OpsOf(m->hot_[id_.index].kind).transformTarget) {
    Refuse("SetTarget", "a transform tween keeps its transform as its target");
  } else {
    m->SetTarget(id_.index, target);
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* m = live()) m->meta_[id_.index].autoKill = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // There is one function per event: setting it again replaces the earlier one.
  if (auto* m = live()) m->EnsureExtra(id_.index, false).onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* m = live()) m->EnsureExtra(id_.index, true).onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (auto* m = live()) m->EnsureExtra(id_.index, false).onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* m = live()) m->EnsureExtra(id_.index, false).onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto* m = live()) m->EnsureExtra(id_.index, false).onKill = std::move(fn);
  return *this;
}

// --- Control -------------------------------------------------------------------

Tween& Tween::Play() {
  auto* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & tween_detail::kNested) {
    Refuse("Play", "a tween in a sequence is played by its sequence");
  } else if (!m->meta_[id_.index].complete) {
    h.flags |= tween_detail::kPlaying;
  }
  return *this;
}

Tween& Tween::Pause() {
  auto* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & tween_detail::kNested) {
    Refuse("Pause", "a tween in a sequence is paused with its sequence");
  } else {
    h.flags &= static_cast<uint8_t>(~tween_detail::kPlaying);
  }
  return *this;
}

void Tween::Kill(bool complete) {
  // Nested tweens are accepted here, unlike in the other controls: the sweep checks each item's id
  // and passes over a child that is no longer valid.
  if (auto* m = live()) m->Kill(id_.index, complete);
}

void Tween::Complete(bool withCallbacks) {
  auto* m = live();
  if (!m) return;
  if (m->hot_[id_.index].flags & tween_detail::kNested) {
    Refuse("Complete", "a tween in a sequence completes with its sequence");
    return;
  }
  m->Complete(id_.index, withCallbacks);
}

void Tween::Restart() {
  auto* m = live();
  if (!m) return;
  if (m->hot_[id_.index].flags & tween_detail::kNested) {
    Refuse("Restart", "a tween in a sequence restarts with its sequence");
    return;
  }
  m->Restart(id_.index);
}

// --- Queries -------------------------------------------------------------------

bool Tween::IsActive() const { return live() != nullptr; }

bool Tween::IsPlaying() const {
  auto* m = live();
  if (!m) return false;
  // Only the outermost sequence's playing flag counts for a nested tween, so pausing that sequence
  // makes its children read false. A child that is complete reads false even while the sequence
  // runs on.
  uint32_t root = m->RootOf(id_.index);
  return !m->meta_[id_.index].complete && !m->meta_[root].complete &&
         (m->hot_[root].flags & tween_detail::kPlaying) != 0;
}

bool Tween::IsComplete() const {
  auto* m = live();
  return m && m->meta_[id_.index].complete;
}

float Tween::Elapsed() const {
  auto* m = live();
  return m ? m->hot_[id_.index].elapsed : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
  auto* m = live();
  if (!m) return 0;
  const auto& h = m->hot_[id_.index];
  if (!includeLoops) return h.duration;
  // The delay is not counted: three loops of 0.5 s give 1.5.
  return h.loops < 0 ? -1.0f : h.duration * static_cast<float>(h.loops);
}

int Tween::CompletedLoops() const {
  auto* m = live();
  return m ? m->meta_[id_.index].completedLoops : 0;
}

// --- Sequence --------------------------------------------------------------------

Sequence Sequence::Create() { return tween::Manager().NewSequence(); }

// The lookup comes first, so a dead handle stays silent, while a sequence that has started logs an
// error naming the step.
tween_detail::TweenRuntime* Sequence::Editable(const char* what) const {
  auto* m = live();
  return m && m->SequenceEditable(id_.index, what) ? m : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* m = Editable("Append")) {
    // The end is read before the insert, which moves it. lastStart takes this time without the
    // tween's own delay: on a 2 s sequence, a tween with a 0.5 s delay runs from 2.5, yet a
    // following Join is placed at 2. A refused tween leaves lastStart as it was.
    double at = m->hot_[id_.index].duration;
    if (m->SequenceInsert(id_.index, at, tween)) m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // lastStart is not changed, so several joins in a row share the same start.
  if (auto* m = Editable("Join")) m->SequenceInsert(id_.index, m->ExtraOf(id_.index)->lastStart, tween);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (auto* m = Editable("Insert")) {
    double at = std::max(0.0f, atTime);
    if (m->SequenceInsert(id_.index, at, tween)) m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto* m = Editable("Prepend")) m->SequencePrepend(id_.index, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* m = Editable("AppendInterval")) {
    auto& h = m->hot_[id_.index];
    // The gap counts as the last step: a following Join runs from its beginning, while Append goes
    // after it.
    m->ExtraOf(id_.index)->lastStart = h.duration;
    h.duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* m = Editable("PrependInterval")) {
    // The shift moves lastStart along with the items, so it is set to 0 afterwards, making the new
    // gap the last step.
    m->SequenceShift(id_.index, std::max(0.0f, seconds));
    m->ExtraOf(id_.index)->lastStart = 0;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* m = Editable("AppendCallback")) {
    // A callback takes no time, so the duration stays the same and the next Append lands at this
    // same time, after the callback in order.
    double at = m->hot_[id_.index].duration;
    m->SequenceInsertCallback(id_.index, at, std::move(fn));
    m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
  if (auto* m = Editable("JoinCallback"))
    m->SequenceInsertCallback(id_.index, m->ExtraOf(id_.index)->lastStart, std::move(fn));
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  if (auto* m = Editable("PrependCallback")) {
    auto& items = m->ExtraOf(id_.index)->items;
    // Nothing is shifted: the callback goes in at time 0 ahead of the other items. Starts are not
    // negative, so the list stays in order, and the stable sort keeps it before other steps at 0.
    items.insert(items.begin(), {tween_detail::kNone, 0, 0, 0, std::move(fn)});
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* m = Editable("InsertCallback")) {
    // A time past the end lengthens the sequence: a callback at 5 on a 3 s sequence makes it 5 s
    // long.
    double at = std::max(0.0f, atTime);
    m->SequenceInsertCallback(id_.index, at, std::move(fn));
    m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

}  // namespace engine
