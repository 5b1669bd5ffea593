// TweenManager: the public face of the tween runtime. Makes tweens into
// the slot pool and forwards the frame and the many-at-once controls.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenRuntime.h"

namespace engine {

namespace {

// Managers by serial, so a handle finds its manager, or learns it is gone.
std::vector<std::pair<uint32_t, TweenManager*>>& LiveTweenManagers() {
  // A function-local static is built on first use, so a manager created during static
  // initialisation still finds the list ready.
  static std::vector<std::pair<uint32_t, TweenManager*>> managers;
  return managers;
}
// Serials count up and are not handed back when a manager dies, so an old handle finds nothing
// instead of a newer manager.
uint32_t gNextTweenManagerSerial = 1;

}  // namespace

// --- Life ------------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine)
    : serial_(gNextTweenManagerSerial++), runtime_(std::make_unique<tween_detail::TweenRuntime>(engine, serial_)) {
  // The runtime is constructed from serial_, and members initialise in declaration order, so
  // serial_ must stay declared before runtime_.
  LiveTweenManagers().emplace_back(serial_, this);
}

TweenManager::~TweenManager() {
  // Clearing comes first, while the manager is still listed, so FromSerial keeps finding it until
  // its tweens have been dealt with.
  Clear();
  auto& live = LiveTweenManagers();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const auto& e) { return e.second == this; }), live.end());
}

// A plain linear search; null means the manager with that serial is gone, and callers must check
// for it.
TweenManager* TweenManager::FromSerial(uint32_t serial) {
  for (auto& [s, m] : LiveTweenManagers())
    if (s == serial) return m;
  return nullptr;
}

void TweenManager::Update(float dt, float unscaledDt) { runtime_->Update(dt, unscaledDt); }
void TweenManager::Clear() { runtime_->Clear(); }
Ease TweenManager::defaultEase() const { return runtime_->defaultEase_; }
// Custom is replaced by OutQuad, so the default never names an ease that needs a function of its
// own.
void TweenManager::set_defaultEase(Ease ease) { runtime_->defaultEase_ = ease == Ease::Custom ? Ease::OutQuad : ease; }
size_t TweenManager::ActiveCount() const { return runtime_->live_; }
// Counts slots, dead ones included, so it can exceed ActiveCount.
size_t TweenManager::Capacity() const { return runtime_->hot_.size(); }
void TweenManager::Reserve(size_t count) { runtime_->Reserve(count); }

// --- Making tweens ------------------------------------------------------------------

Tween TweenManager::MakeNumber(bool integer, float duration, tween_detail::ErasedFn setter,
                               tween_detail::ErasedFn* getter, float from, float end) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i = rt.Allocate(integer ? tween_detail::Kind::Int : tween_detail::Kind::Float, duration);
  // Taken after Allocate, because growing the pool can move the slots and leave an earlier
  // reference dangling.
  tween_detail::Hot& h = rt.hot_[i];
  // The pointer must be cast back to the exact type EraseSetter made it from; calling it as any
  // other type is undefined.
  h.f.invoke = reinterpret_cast<tween_detail::SetFn>(setter.invoke);
  std::memcpy(h.f.ctx, setter.ctx, sizeof h.f.ctx);
  h.f.from = from;
  // This holds the end value until CaptureNumber turns it into a difference: from 2 to 10 becomes
  // a change of 8. A relative tween keeps the 10 and ends at 12.
  h.f.change = end;
  tween_detail::Meta& m = rt.meta_[i];
  if (getter) {
    m.getter = reinterpret_cast<tween_detail::GetFn>(getter->invoke);
    std::memcpy(m.getterCtx, getter->ctx, sizeof m.getterCtx);
  } else {
    // Without a getter, CaptureNumber has nothing to call; this flag makes it use the stored start
    // value.
    m.fromGiven = true;
  }
  // For a boxed callable the copied context is only a raw pointer, so the box must live as long as
  // the tween. Moving the shared_ptr leaves the callable at the same address. Small inline
  // callables need no side data here.
  if (setter.box || (getter && getter->box)) {
    tween_detail::Extra& x = rt.EnsureExtra(i, false);
    x.setterBox = std::move(setter.box);
    if (getter) x.getterBox = std::move(getter->box);
  }
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::MakeVector(int size, float duration, std::function<void(const float*)> set,
                               std::function<void(float*)> get, const float* end) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i = rt.Allocate(tween_detail::Kind::Vector, duration);
  // For this kind axes is a component count, not the bit mask that moves and scales use.
  rt.hot_[i].axes = static_cast<uint8_t>(size);
  // Four floats are read whatever the size, so the caller's array must hold four. CaptureVector
  // later zeroes the change of components past the size.
  for (int c = 0; c < 4; ++c) rt.hot_[i].v.change[c] = end[c];
  tween_detail::Extra& x = rt.EnsureExtra(i, true);
  x.setVector = std::move(set);
  x.getVector = std::move(get);
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::Move(Transform& t, const Vector3& to, float duration, Space space, uint8_t axes) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i =
      rt.Allocate(space == Space::World ? tween_detail::Kind::Position : tween_detail::Kind::LocalPosition, duration);
  rt.SetTarget(i, &t);
  tween_detail::Hot& h = rt.hot_[i];
  // Bits 0, 1 and 2 stand for x, y and z: 5 moves x and z. ApplyAxes rereads y at each write, so
  // other code may move it meanwhile.
  h.axes = axes & 7;
  for (int c = 0; c < 3; ++c) h.v.change[c] = to[c];
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::Rotate(Transform& t, const Vector3& euler, float duration, Space space, RotateMode mode) {
  tween_detail::Kind kind;
  // Euler kinds run the angles as plain numbers, so 0 to 720 turns twice. The others slerp the
  // short way: 0 to 270 about one axis turns back by 90.
  if (mode == RotateMode::FastBeyond360) {
    kind = space == Space::World ? tween_detail::Kind::EulerRotation : tween_detail::Kind::LocalEulerRotation;
  } else {
    kind = space == Space::World ? tween_detail::Kind::Rotation : tween_detail::Kind::LocalRotation;
  }
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i = rt.Allocate(kind, duration);
  rt.SetTarget(i, &t);
  tween_detail::Hot& h = rt.hot_[i];
  h.axes = 1;  // the end is given as Euler angles
  // If the tween is made relative, CaptureRotation switches it to the matching Euler kind, so a
  // turn by 720 still makes two whole turns.
  for (int c = 0; c < 3; ++c) h.v.change[c] = euler[c];
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::RotateQuaternion(Transform& t, const Quaternion& to, float duration, Space space) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i =
      rt.Allocate(space == Space::World ? tween_detail::Kind::Rotation : tween_detail::Kind::LocalRotation, duration);
  rt.SetTarget(i, &t);
  tween_detail::Hot& h = rt.hot_[i];
  h.axes = 0;  // the end is given as a rotation
  // slerp expects unit rotations, and a relative tween multiplies this onto the start rotation,
  // which keeps unit length only if both are unit.
  h.q.to = glm::normalize(to);
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::Scale(Transform& t, const Vector3& to, float duration, uint8_t axes) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i = rt.Allocate(tween_detail::Kind::LocalScale, duration);
  rt.SetTarget(i, &t);
  tween_detail::Hot& h = rt.hot_[i];
  h.axes = axes & 7;
  // The target scale is stored as given; CaptureAxes subtracts the scale found at the start, so
  // going from 1 to 3 leaves a change of 2.
  for (int c = 0; c < 3; ++c) h.v.change[c] = to[c];
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i = rt.Allocate(tween_detail::Kind::Shake, duration);
  rt.SetTarget(i, &t);
  tween_detail::Extra& x = rt.EnsureExtra(i, true);
  x.shakeStrength = strength;
  // Zero or negative vibrato becomes 1, and randomness is held to 0..180, so 250 is stored as 180.
  x.vibrato = std::max(1, vibrato);
  x.randomness = std::clamp(randomness, 0.0f, 180.0f);
  x.snapping = snapping;
  x.fadeOut = fadeOut;
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::Path(Transform& t, std::vector<Vector3> points, float duration, Space space,
                         const PathOptions& options) {
  tween_detail::TweenRuntime& rt = *runtime_;
  uint32_t i = rt.Allocate(space == Space::World ? tween_detail::Kind::Path : tween_detail::Kind::LocalPath, duration);
  rt.SetTarget(i, &t);
  tween_detail::Extra& x = rt.EnsureExtra(i, true);
  x.points = std::move(points);
  // Zero or negative resolutions are raised to 1.
  x.resolution = std::max(1, options.resolution);
  return Tween(serial_, rt.IdOf(i));
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, TimeMode time) {
  tween_detail::TweenRuntime& rt = *runtime_;
  // The delay is passed as the tween's duration, not as its start delay: the tween paints nothing
  // for that long, and the callback is its onComplete.
  uint32_t i = rt.Allocate(tween_detail::Kind::Call, delay);
  // Added with OR, so the flags Allocate has set stay in place.
  if (time == TimeMode::Real) rt.hot_[i].flags |= tween_detail::kRealtime;
  rt.hot_[i].ease = Ease::Linear;
  rt.EnsureExtra(i, true).onComplete = std::move(callback);
  return Tween(serial_, rt.IdOf(i));
}

Sequence TweenManager::NewSequence() {
  tween_detail::TweenRuntime& rt = *runtime_;
  // A new sequence has no items yet, so its duration begins at zero.
  uint32_t i = rt.Allocate(tween_detail::Kind::Sequence, 0);
  // Linear replaces the manager's default ease, which would otherwise bend the sequence's own
  // time.
  rt.hot_[i].ease = Ease::Linear;
  rt.EnsureExtra(i, true);
  return Sequence(serial_, rt.IdOf(i));
}

// --- Many at once ---------------------------------------------------------------------

int TweenManager::KillTarget(const Object& target, bool complete) { return runtime_->KillTarget(target, complete); }
int TweenManager::KillAll(bool complete) { return runtime_->KillAll(complete); }
int TweenManager::PauseTarget(const Object& target) { return runtime_->PauseTarget(target); }
int TweenManager::PlayTarget(const Object& target) { return runtime_->PlayTarget(target); }
int TweenManager::CompleteTarget(const Object& target) { return runtime_->CompleteTarget(target); }

}  // namespace engine
