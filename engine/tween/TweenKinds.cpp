#include "engine/tween/TweenKinds.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// Index
//   1. Numbers and vectors handed to a setter
//   2. Transform moves and scales
//   3. Transform rotations
//   4. Calls, and the table

namespace engine::tween_detail {
namespace {

// Paints by the row's fast-path writer after easing `t` by the tween's ease
// (custom eases included). A custom ease is user code that may add tweens
// and move the pool, so the slot is read only after it ran.
template <void (*ApplyFn)(const Hot&, Object*, float)>
void Eased(TweenRuntime& rt, uint32_t i, Object* target, float t) {
  float e = rt.EaseValue(i, t);
  ApplyFn(rt.hot_[i], target, e);
}

void PaintNothing(TweenRuntime&, uint32_t, Object*, float) {}
void ApplyNothing(const Hot&, Object*, float) {}

// --- 1. Numbers and vectors ------------------------------------------------------

bool CaptureNumber(TweenRuntime& rt, uint32_t i, Transform*) {
  const bool relative = rt.meta_[i].relative;
  float from = rt.hot_[i].f.from;
  if (!rt.meta_[i].fromGiven) {
    alignas(8) unsigned char ctx[kInlineBytes];
    std::memcpy(ctx, rt.meta_[i].getterCtx, sizeof ctx);
    from = rt.meta_[i].getter(ctx);  // user code: slots may move
  }
  Hot& h = rt.hot_[i];
  float end = h.f.change;
  h.f.from = from;
  h.f.change = relative ? end : end - from;
  return true;
}

void ApplyNumber(const Hot& h, Object*, float e) {
  // The setter may add tweens and move the pool: it gets a copy of its context.
  ErasedCtx ctx;
  std::memcpy(ctx.bytes, h.f.ctx, sizeof ctx.bytes);
  h.f.invoke(ctx, h.f.from + h.f.change * e);
}

bool CaptureVector(TweenRuntime& rt, uint32_t i, Transform*) {
  const bool relative = rt.meta_[i].relative;
  float current[4] = {0, 0, 0, 0};
  Extra* x = rt.ExtraOf(i);
  if (x->getVector) x->getVector(current);
  Hot& h = rt.hot_[i];
  for (int c = 0; c < 4; ++c) {
    float end = h.v.change[c];
    h.v.from[c] = current[c];
    h.v.change[c] = c < h.axes ? (relative ? end : end - current[c]) : 0;
  }
  return true;
}

void PaintVector(TweenRuntime& rt, uint32_t i, Object*, float t) {
  float e = rt.EaseValue(i, t);
  const Hot& h = rt.hot_[i];
  float out[4];
  for (int c = 0; c < 4; ++c) out[c] = h.v.from[c] + h.v.change[c] * e;
  Extra* x = rt.ExtraOf(i);
  if (x->setVector) x->setVector(out);
}

// --- 2. Transform moves and scales -------------------------------------------------

Vector3 ReadWorldPosition(const Transform& t) { return t.position(); }
Vector3 ReadLocalPosition(const Transform& t) { return t.localPosition(); }
Vector3 ReadLocalScale(const Transform& t) { return t.localScale(); }
void WriteWorldPosition(Transform& t, const Vector3& v) { t.set_position(v); }
void WriteLocalPosition(Transform& t, const Vector3& v) { t.set_localPosition(v); }
void WriteLocalScale(Transform& t, const Vector3& v) { t.set_localScale(v); }

Vector3 LerpAxes(const VectorData& v, float e) {
  return {v.from[0] + v.change[0] * e, v.from[1] + v.change[1] * e, v.from[2] + v.change[2] * e};
}

// A move or scale on some axes only (Hot::axes) leaves the others still.
template <Vector3 (*Read)(const Transform&)>
bool CaptureAxes(TweenRuntime& rt, uint32_t i, Transform* tr) {
  if (!tr) return false;
  const bool relative = rt.meta_[i].relative;
  const Vector3 current = Read(*tr);
  Hot& h = rt.hot_[i];
  for (int c = 0; c < 3; ++c) {
    float end = h.v.change[c];
    h.v.from[c] = current[c];
    h.v.change[c] = (h.axes >> c) & 1 ? (relative ? end : end - current[c]) : 0;
  }
  return true;
}

template <Vector3 (*Read)(const Transform&), void (*Write)(Transform&, const Vector3&)>
void ApplyAxes(const Hot& h, Object* target, float e) {
  auto* tr = static_cast<Transform*>(target);
  Vector3 v = LerpAxes(h.v, e);
  if (h.axes != 7) {
    Vector3 cur = Read(*tr);
    for (int c = 0; c < 3; ++c)
      if (!((h.axes >> c) & 1)) v[c] = cur[c];
  }
  Write(*tr, v);
}

constexpr auto kApplyPosition = ApplyAxes<ReadWorldPosition, WriteWorldPosition>;
constexpr auto kApplyLocalPosition = ApplyAxes<ReadLocalPosition, WriteLocalPosition>;
constexpr auto kApplyLocalScale = ApplyAxes<ReadLocalScale, WriteLocalScale>;

// --- 3. Transform rotations ----------------------------------------------------------

// A rotation's end is given either as Euler angles (Hot::axes 1, in v.change)
// or as a rotation (axes 0, in q.to). Slerped the short way round.
template <bool World>
bool CaptureRotation(TweenRuntime& rt, uint32_t i, Transform* tr) {
  if (!tr) return false;
  const bool relative = rt.meta_[i].relative;
  Hot& h = rt.hot_[i];
  if (h.axes == 1 && relative) {
    // "Turn by" Euler angles: run the angles, so whole turns count.
    h.kind = World ? Kind::EulerRotation : Kind::LocalEulerRotation;
    Vector3 from = World ? tr->eulerAngles() : tr->localEulerAngles();
    for (int c = 0; c < 3; ++c) h.v.from[c] = from[c];
    return true;
  }
  Quaternion from = World ? tr->rotation() : tr->localRotation();
  Quaternion to = h.axes == 1 ? math::Euler(Vec3Of(h.v.change)) : h.q.to;
  if (relative) to = from * to;
  h.q.from = from;
  h.q.to = glm::dot(from, to) < 0 ? -to : to;  // the short way round
  return true;
}

template <bool World>
void ApplyRotation(const Hot& h, Object* target, float e) {
  auto* tr = static_cast<Transform*>(target);
  Quaternion q = glm::normalize(glm::slerp(h.q.from, h.q.to, e));
  if (World) {
    tr->set_rotation(q);
  } else {
    tr->set_localRotation(q);
  }
}

// Euler angles run as three numbers, so (0, 0, 3600) turns ten times.
template <bool World>
bool CaptureEuler(TweenRuntime& rt, uint32_t i, Transform* tr) {
  if (!tr) return false;
  const bool relative = rt.meta_[i].relative;
  Hot& h = rt.hot_[i];
  Vector3 from = World ? tr->eulerAngles() : tr->localEulerAngles();
  for (int c = 0; c < 3; ++c) {
    float end = h.v.change[c];
    h.v.from[c] = from[c];
    h.v.change[c] = relative ? end : end - from[c];
  }
  return true;
}

template <bool World>
void ApplyEuler(const Hot& h, Object* target, float e) {
  auto* tr = static_cast<Transform*>(target);
  Vector3 v = LerpAxes(h.v, e);
  if (World) {
    tr->set_eulerAngles(v);
  } else {
    tr->set_localEulerAngles(v);
  }
}

// --- 4. Calls, and the table -----------------------------------------------------------

bool CaptureNothing(TweenRuntime&, uint32_t, Transform*) { return true; }

}  // namespace

// One row per kind; the last column is KindOps::transformTarget.
// clang-format off
constexpr std::array<KindOps, kKindCount> kKindOps = {{
  // kind                    captureStart                    apply                 applySlow                    target
  {Kind::Float,              CaptureNumber,                  ApplyNumber,          Eased<ApplyNumber>,          false},
  {Kind::Int,                CaptureNumber,                  ApplyNumber,          Eased<ApplyNumber>,          false},
  {Kind::Vector,             CaptureVector,                  ApplyNothing,         PaintVector,                 false},
  {Kind::Position,           CaptureAxes<ReadWorldPosition>, kApplyPosition,       Eased<kApplyPosition>,       true},
  {Kind::LocalPosition,      CaptureAxes<ReadLocalPosition>, kApplyLocalPosition,  Eased<kApplyLocalPosition>,  true},
  {Kind::Rotation,           CaptureRotation<true>,          ApplyRotation<true>,  Eased<ApplyRotation<true>>,  true},
  {Kind::LocalRotation,      CaptureRotation<false>,         ApplyRotation<false>, Eased<ApplyRotation<false>>, true},
  {Kind::EulerRotation,      CaptureEuler<true>,             ApplyEuler<true>,     Eased<ApplyEuler<true>>,     true},
  {Kind::LocalEulerRotation, CaptureEuler<false>,            ApplyEuler<false>,    Eased<ApplyEuler<false>>,    true},
  {Kind::LocalScale,         CaptureAxes<ReadLocalScale>,    kApplyLocalScale,     Eased<kApplyLocalScale>,     true},
  {Kind::Shake,              CaptureShake,                   ApplyNothing,         PaintShake,                  true},
  {Kind::Path,               CapturePath,                    ApplyNothing,         PaintPath,                   true},
  {Kind::LocalPath,          CapturePath,                    ApplyNothing,         PaintPath,                   true},
  {Kind::Call,               CaptureNothing,                 ApplyNothing,         PaintNothing,                false},
  {Kind::Sequence,           CaptureSequence,                ApplyNothing,         PaintNothing,                false},
}};
// clang-format on

// Every kind has its row, in the order of the enum: a missing row would
// leave a zeroed one (kind Float) out of place. (std::all_of, not the
// ranges one: the wasm build's libc++ 14 has no std::ranges::all_of.)
static_assert(std::all_of(kKindOps.begin(), kKindOps.end(), [](const KindOps& ops) {
  return static_cast<size_t>(ops.kind) == static_cast<size_t>(&ops - kKindOps.data());
}));

}  // namespace engine::tween_detail
