#pragma once
// What each kind of tween does, as one row of operations per Kind: how it
// reads its start value, and how it writes its value on the fast and on the
// full path. The frame walk and the timeline look the row up by kind; a
// new kind is one new row (TweenKinds.cpp checks at compile time that every
// kind has its row, in order).
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/tween/TweenRuntime.h"

namespace engine {

class Object;
class Transform;

namespace tween_detail {

struct KindOps {
  Kind kind;
  /// Reads the value the tween starts from and turns its end into a change.
  /// `tr` is the target as a Transform, null when it is none; false when
  /// the kind needs a Transform and got none.
  bool (*captureStart)(TweenRuntime& rt, uint32_t i, Transform* tr);
  /// The fast path: writes the value at the eased fraction `eased`. Runs
  /// only for tweens without the kSlow flag, and must not touch side data.
  void (*apply)(const Hot& h, Object* target, float eased);
  /// The full path: eases `t` (the time fraction, 0..1) itself, then writes.
  void (*applySlow)(TweenRuntime& rt, uint32_t i, Object* target, float t);
  /// The target is the Transform the tween was made for, and stays so.
  bool transformTarget;
};

extern const std::array<KindOps, kKindCount> kKindOps;

[[nodiscard]] inline const KindOps& OpsOf(Kind kind) { return kKindOps[static_cast<size_t>(kind)]; }

// Rows defined beside the code they belong to.
bool CaptureShake(TweenRuntime& rt, uint32_t i, Transform* tr);
void PaintShake(TweenRuntime& rt, uint32_t i, Object* target, float t);
bool CapturePath(TweenRuntime& rt, uint32_t i, Transform* tr);
void PaintPath(TweenRuntime& rt, uint32_t i, Object* target, float t);
bool CaptureSequence(TweenRuntime& rt, uint32_t i, Transform* tr);

}  // namespace tween_detail
}  // namespace engine
