// The slot pool of the tween runtime: slots handed out and taken back, the
// side data only some tweens need, and the busy scopes that keep a slot
// alive until no callback can still be running on it.
#include "engine/scene/Object.h"
#include "engine/tween/TweenRuntime.h"

namespace engine::tween_detail {

void TweenRuntime::Reserve(size_t count) {
  hot_.reserve(count);
  meta_.reserve(count);
  freeSlots_.reserve(count);
  pendingRelease_.reserve(count);
}

Extra& TweenRuntime::EnsureExtra(uint32_t i, bool slow) {
  if (slow) hot_[i].flags |= kSlow;
  Meta& m = meta_[i];
  if (m.extra == kNone) {
    if (!freeExtras_.empty()) {
      m.extra = freeExtras_.back();
      freeExtras_.pop_back();
    } else {
      m.extra = static_cast<uint32_t>(extras_.size());
      extras_.emplace_back();
    }
  }
  return extras_[m.extra];
}

void TweenRuntime::SetTarget(uint32_t i, const Object* target) {
  hot_[i].targetSlot = target ? target->slot() : 0;
  hot_[i].targetGeneration = target ? target->generation() : 0;
}

Object* TweenRuntime::TargetOf(const Hot& h) const {
  return h.targetSlot ? ObjectRegistry::Resolve(h.targetSlot, h.targetGeneration) : nullptr;
}

void TweenRuntime::Release(uint32_t i) {
  Hot& h = hot_[i];
  h.flags = 0;
  if (++h.generation == 0) h.generation = 1;
  Meta& m = meta_[i];
  if (m.extra != kNone) {
    // Cleared member by member: the vectors keep their capacity for reuse.
    Extra& x = extras_[m.extra];
    x.onStart = nullptr;
    x.onUpdate = nullptr;
    x.onStepComplete = nullptr;
    x.onComplete = nullptr;
    x.onKill = nullptr;
    x.customEase = nullptr;
    x.setterBox.reset();
    x.getterBox.reset();
    x.setVector = nullptr;
    x.getVector = nullptr;
    x.points.clear();
    x.lengths.clear();
    x.items.clear();
    x.lastStart = 0;
    x.prevPosition = -1;
    x.prevItem = 0;
    x.sorted = true;
    x.quietCallbacks = false;
    freeExtras_.push_back(m.extra);
  }
  m.extra = kNone;
  m.parent = kNone;
  freeSlots_.push_back(i);
}

void TweenRuntime::EndBusy() {
  if (--busy_ > 0) return;
  for (uint32_t i : fresh_) hot_[i].flags &= static_cast<uint8_t>(~kFresh);
  fresh_.clear();
  for (uint32_t i : pendingRelease_) Release(i);
  pendingRelease_.clear();
}

void TweenRuntime::Clear() {
  // Generations move on, so handles from before the clear stay dead. Free
  // slots are stacked so that new tweens fill the pool from the front.
  for (uint32_t i : pendingRelease_) hot_[i].flags |= kAlive;
  pendingRelease_.clear();
  fresh_.clear();
  freeSlots_.clear();
  for (uint32_t i = static_cast<uint32_t>(hot_.size()); i-- > 0;) {
    if (hot_[i].flags & kAlive) {
      Release(i);
    } else {
      freeSlots_.push_back(i);
    }
  }
  live_ = 0;
}

}  // namespace engine::tween_detail
