#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

void Refuse(const char* what, const char* why) { Log::Warning(std::string("Tween.") + what + ": " + why); }

}  // namespace

TweenManager* Tween::live() const {
  TweenManager* m = TweenManager::FromSerial(owner_);
  if (!m || !m->Valid(id_)) return nullptr;
  // Its target is gone: the next frame kills it; it is over already.
  const auto& h = m->hot_[id_.index];
  if (h.targetSlot && !m->TargetOf(h)) return nullptr;
  return m;
}

// --- Settings ------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  if (TweenManager* m = live()) m->hot_[id_.index].ease = ease == Ease::Custom ? Ease::Linear : ease;
  return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
  if (TweenManager* m = live()) {
    m->EnsureExtra(id_.index, true).customEase = [c = std::move(curve)](float t) { return c.Evaluate(t); };
    m->hot_[id_.index].ease = Ease::Custom;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
  if (!ease) return *this;
  if (TweenManager* m = live()) {
    m->EnsureExtra(id_.index, true).customEase = std::move(ease);
    m->hot_[id_.index].ease = Ease::Custom;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenManager* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & (TweenManager::kNested | TweenManager::kStarted)) {
    Refuse("SetDelay", "the tween has started or is in a sequence; set the delay before");
    return *this;
  }
  h.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  m->meta_[id_.index].startDelay = h.delay;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenManager* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & TweenManager::kNested) {
    Refuse("SetLoops", "the tween is in a sequence; set its loops before adding it");
    return *this;
  }
  h.loops = loops < 0 ? -1 : std::max(1, loops);
  m->meta_[id_.index].loopType = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TweenManager* m = live();
  if (!m) return *this;
  if (m->hot_[id_.index].flags & TweenManager::kStarted) {
    Refuse("SetRelative", "the tween has started");
    return *this;
  }
  m->meta_[id_.index].relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(TimeMode time) {
  TweenManager* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & TweenManager::kNested) {
    Refuse("SetUpdate", "a tween in a sequence runs on its sequence's clock");
    return *this;
  }
  if (time == TimeMode::Real) {
    h.flags |= TweenManager::kRealtime;
  } else {
    h.flags &= static_cast<uint8_t>(~TweenManager::kRealtime);
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  TweenManager* m = live();
  if (!m) return *this;
  switch (m->hot_[id_.index].kind) {
    case TweenManager::Kind::Float:
    case TweenManager::Kind::Int:
    case TweenManager::Kind::Vector:
    case TweenManager::Kind::Call:
    case TweenManager::Kind::Sequence:
      m->SetTarget(id_.index, target);
      break;
    case TweenManager::Kind::Position:
    case TweenManager::Kind::LocalPosition:
    case TweenManager::Kind::Rotation:
    case TweenManager::Kind::LocalRotation:
    case TweenManager::Kind::EulerRotation:
    case TweenManager::Kind::LocalEulerRotation:
    case TweenManager::Kind::LocalScale:
    case TweenManager::Kind::Shake:
    case TweenManager::Kind::Path:
    case TweenManager::Kind::LocalPath:
      Refuse("SetTarget", "a transform tween keeps its transform as its target");
      break;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenManager* m = live()) m->meta_[id_.index].autoKill = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (TweenManager* m = live()) m->EnsureExtra(id_.index, false).onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenManager* m = live()) m->EnsureExtra(id_.index, true).onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenManager* m = live()) m->EnsureExtra(id_.index, false).onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenManager* m = live()) m->EnsureExtra(id_.index, false).onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (TweenManager* m = live()) m->EnsureExtra(id_.index, false).onKill = std::move(fn);
  return *this;
}

// --- Control -------------------------------------------------------------------

Tween& Tween::Play() {
  TweenManager* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & TweenManager::kNested) {
    Refuse("Play", "a tween in a sequence is played by its sequence");
  } else if (!m->meta_[id_.index].complete) {
    h.flags |= TweenManager::kPlaying;
  }
  return *this;
}

Tween& Tween::Pause() {
  TweenManager* m = live();
  if (!m) return *this;
  auto& h = m->hot_[id_.index];
  if (h.flags & TweenManager::kNested) {
    Refuse("Pause", "a tween in a sequence is paused with its sequence");
  } else {
    h.flags &= static_cast<uint8_t>(~TweenManager::kPlaying);
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenManager* m = live()) m->Kill(id_.index, complete);
}

void Tween::Complete(bool withCallbacks) {
  TweenManager* m = live();
  if (!m) return;
  if (m->hot_[id_.index].flags & TweenManager::kNested) {
    Refuse("Complete", "a tween in a sequence completes with its sequence");
    return;
  }
  m->Complete(id_.index, withCallbacks);
}

void Tween::Restart() {
  TweenManager* m = live();
  if (!m) return;
  if (m->hot_[id_.index].flags & TweenManager::kNested) {
    Refuse("Restart", "a tween in a sequence restarts with its sequence");
    return;
  }
  m->Restart(id_.index);
}

// --- Queries -------------------------------------------------------------------

bool Tween::IsActive() const { return live() != nullptr; }

bool Tween::IsPlaying() const {
  TweenManager* m = live();
  if (!m) return false;
  uint32_t root = m->RootOf(id_.index);
  return !m->meta_[id_.index].complete && !m->meta_[root].complete &&
         (m->hot_[root].flags & TweenManager::kPlaying) != 0;
}

bool Tween::IsComplete() const {
  TweenManager* m = live();
  return m && m->meta_[id_.index].complete;
}

float Tween::Elapsed() const {
  TweenManager* m = live();
  return m ? m->hot_[id_.index].elapsed : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
  TweenManager* m = live();
  if (!m) return 0;
  const auto& h = m->hot_[id_.index];
  if (!includeLoops) return h.duration;
  return h.loops < 0 ? -1.0f : h.duration * static_cast<float>(h.loops);
}

int Tween::CompletedLoops() const {
  TweenManager* m = live();
  return m ? m->meta_[id_.index].completedLoops : 0;
}

// --- Sequence --------------------------------------------------------------------

Sequence Sequence::Create() { return tween::Manager().NewSequence(); }

TweenManager* Sequence::Editable(const char* what) const {
  TweenManager* m = live();
  return m && m->SequenceEditable(id_.index, what) ? m : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (TweenManager* m = Editable("Append")) {
    double at = m->hot_[id_.index].duration;
    if (m->SequenceInsert(id_.index, at, tween)) m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (TweenManager* m = Editable("Join")) m->SequenceInsert(id_.index, m->ExtraOf(id_.index)->lastStart, tween);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (TweenManager* m = Editable("Insert")) {
    double at = std::max(0.0f, atTime);
    if (m->SequenceInsert(id_.index, at, tween)) m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (TweenManager* m = Editable("Prepend")) m->SequencePrepend(id_.index, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenManager* m = Editable("AppendInterval")) {
    auto& h = m->hot_[id_.index];
    m->ExtraOf(id_.index)->lastStart = h.duration;
    h.duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenManager* m = Editable("PrependInterval")) {
    m->SequenceShift(id_.index, std::max(0.0f, seconds));
    m->ExtraOf(id_.index)->lastStart = 0;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (TweenManager* m = Editable("AppendCallback")) {
    double at = m->hot_[id_.index].duration;
    m->SequenceInsertCallback(id_.index, at, std::move(fn));
    m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
  if (TweenManager* m = Editable("JoinCallback"))
    m->SequenceInsertCallback(id_.index, m->ExtraOf(id_.index)->lastStart, std::move(fn));
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  if (TweenManager* m = Editable("PrependCallback")) {
    auto& items = m->ExtraOf(id_.index)->items;
    items.insert(items.begin(), {TweenManager::kNone, 0, 0, 0, std::move(fn)});
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (TweenManager* m = Editable("InsertCallback")) {
    double at = std::max(0.0f, atTime);
    m->SequenceInsertCallback(id_.index, at, std::move(fn));
    m->ExtraOf(id_.index)->lastStart = at;
  }
  return *this;
}

}  // namespace engine
