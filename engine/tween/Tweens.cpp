/*
 * Forwards the free tween functions to the current engine's TweenManager, which makes and controls
 * the tweens. Nothing is stored here: sibling functions differ only in the Space, the axis mask
 * and the shape of the target value they pass. Calls that make a tween return the manager's Tween,
 * so callers can chain settings or put it in a sequence, and the calls on many tweens return the
 * manager's int. An engine must be current before a call.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

namespace engine::tween {
namespace {

using Space = TweenManager::Space;
// One bit per axis, so masks combine by adding: kAll is 1 + 2 + 4 = 7, and x with z would be 5.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kAll = 7;

}  // namespace

// Looked up on each call and not cached, so calls follow a change of the current engine.
TweenManager& Manager() { return Engine::Current().tweens(); }

Tween Move(Transform& t, const Vector3& to, float duration) {
  return Manager().Move(t, to, duration, Space::World, kAll);
}
// The zeros for y and z are fillers, not targets: kX limits the move to x. With kAll the same
// vector would also pull the object to y = 0 and z = 0.
Tween MoveX(Transform& t, float to, float duration) {
  return Manager().Move(t, {to, 0, 0}, duration, Space::World, kX);
}
Tween MoveY(Transform& t, float to, float duration) {
  return Manager().Move(t, {0, to, 0}, duration, Space::World, kY);
}
Tween MoveZ(Transform& t, float to, float duration) {
  return Manager().Move(t, {0, 0, to}, duration, Space::World, kZ);
}

Tween LocalMove(Transform& t, const Vector3& to, float duration) {
  return Manager().Move(t, to, duration, Space::Local, kAll);
}
Tween LocalMoveX(Transform& t, float to, float duration) {
  return Manager().Move(t, {to, 0, 0}, duration, Space::Local, kX);
}
Tween LocalMoveY(Transform& t, float to, float duration) {
  return Manager().Move(t, {0, to, 0}, duration, Space::Local, kY);
}
Tween LocalMoveZ(Transform& t, float to, float duration) {
  return Manager().Move(t, {0, 0, to}, duration, Space::Local, kZ);
}

Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return Manager().Rotate(t, euler, duration, Space::World, mode);
}
Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return Manager().Rotate(t, euler, duration, Space::Local, mode);
}
// There is no RotateMode here because a quaternion holds an orientation and not a number of turns:
// 0 and 360 degrees are the same target.
Tween RotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  return Manager().RotateQuaternion(t, to, duration, Space::World);
}
Tween LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration) {
  return Manager().RotateQuaternion(t, to, duration, Space::Local);
}

Tween Scale(Transform& t, const Vector3& to, float duration) { return Manager().Scale(t, to, duration, kAll); }
// Spreads one number over the three axes, so 2 asks for (2, 2, 2).
Tween Scale(Transform& t, float to, float duration) { return Manager().Scale(t, Vector3(to), duration, kAll); }
Tween ScaleX(Transform& t, float to, float duration) { return Manager().Scale(t, {to, 0, 0}, duration, kX); }
Tween ScaleY(Transform& t, float to, float duration) { return Manager().Scale(t, {0, to, 0}, duration, kY); }
Tween ScaleZ(Transform& t, float to, float duration) { return Manager().Scale(t, {0, 0, to}, duration, kZ); }

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  return Manager().ShakePosition(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  return Manager().ShakePosition(t, duration, strength, vibrato, randomness, snapping, fadeOut);
}

// The points come by value and are moved on, so a caller passing a temporary or a moved vector
// pays for no copy here.
Tween Path(Transform& t, std::vector<Vector3> points, float duration, PathOptions options) {
  return Manager().Path(t, std::move(points), duration, Space::World, options);
}
Tween LocalPath(Transform& t, std::vector<Vector3> points, float duration, PathOptions options) {
  return Manager().Path(t, std::move(points), duration, Space::Local, options);
}

Tween DelayedCall(float delay, std::function<void()> callback, TimeMode time) {
  return Manager().DelayedCall(delay, std::move(callback), time);
}

int Kill(const Object& target, bool complete) { return Manager().KillTarget(target, complete); }
int KillAll(bool complete) { return Manager().KillAll(complete); }
int Pause(const Object& target) { return Manager().PauseTarget(target); }
int Play(const Object& target) { return Manager().PlayTarget(target); }
int Complete(const Object& target) { return Manager().CompleteTarget(target); }

// The manager holds this setting, so it belongs to the current engine.
void SetDefaultEase(Ease ease) { Manager().set_defaultEase(ease); }
Ease DefaultEase() { return Manager().defaultEase(); }

}  // namespace engine::tween
