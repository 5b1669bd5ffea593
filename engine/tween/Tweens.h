#pragma once
// The tween library's front door: functions that make tweens on the current
// engine, and the controls that act on many at once.
//
//   using namespace engine;
//   auto seq = Sequence::Create();
//   seq.Append(tween::LocalMove(tool, place, 0.75f).SetEase(Ease::Linear))
//      .Join(tween::Scale(badge, 1.0f, 0.5f).SetEase(Ease::OutBounce))
//      .AppendInterval(0.5f)
//      .AppendCallback([flag = Ref<Tool>(&tool)] { if (auto* t = flag.get()) t->ready = true; });
//
// Every tween starts from the value its property has when the tween starts
// (after its delay; in a sequence, when the sequence reaches it), so steps
// chained on one property follow each other. Transform tweens target their
// Transform: they die with its object. A tween's ease is the library default
// (OutQuad, see SetDefaultEase) unless set.
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Object;
class Transform;

namespace tween {

/// The tween manager of the current engine.
[[nodiscard]] TweenManager& Manager();

// --- Values ---------------------------------------------------------------------

/// Tweens whatever `getter` reads and `setter` writes (float, int, Vector2,
/// Vector3, Vector4 or Color) to `end`. Give it a target (SetTarget) when the
/// setter writes into an object, so it dies with the object.
template <class Getter, class Setter>
Tween To(Getter getter, Setter setter, std::invoke_result_t<Getter&> end, float duration) {
  return Manager().To(std::move(getter), std::move(setter), end, duration);
}
/// A float from `from` to `to`, handed to `onUpdate(float)` on every step.
template <class Fn>
Tween Float(float from, float to, float duration, Fn onUpdate) {
  return Manager().Float(from, to, duration, std::move(onUpdate));
}
/// An integer from `from` to `to`, handed to `onUpdate(int)` on every step.
template <class Fn>
Tween Int(int from, int to, float duration, Fn onUpdate) {
  return Manager().Int(from, to, duration, std::move(onUpdate));
}

// --- Transforms ------------------------------------------------------------------

/// World position.
Tween Move(Transform& t, const Vector3& to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
/// Local position.
Tween LocalMove(Transform& t, const Vector3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);
/// World rotation to Euler angles (degrees).
Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
/// Local rotation to Euler angles; FastBeyond360 runs the angles themselves,
/// so (0, 0, 3600) turns ten times.
Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform& t, const Quaternion& to, float duration);
Tween LocalRotateQuaternion(Transform& t, const Quaternion& to, float duration);
/// Local scale.
Tween Scale(Transform& t, const Vector3& to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

/// Shakes the local position about where it is when the shake starts, and
/// ends there. `vibrato`: shakes per second; `randomness`: how far (degrees,
/// 0..180) each shake's direction may turn from straight back; `fadeOut`:
/// the shakes die down towards the end. The ease applies within each shake.
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
/// The same with a strength per axis (0 keeps an axis still).
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);

/// Moves along a Catmull-Rom curve from the current position through every
/// point in turn, in full 3D, at an even speed along the curve.
Tween Path(Transform& t, std::vector<Vector3> points, float duration, PathOptions options = {});
/// The same in local coordinates.
Tween LocalPath(Transform& t, std::vector<Vector3> points, float duration, PathOptions options = {});

// --- Calls -------------------------------------------------------------------------

/// Calls `callback` once after `delay` seconds, of real time unless told
/// otherwise (so it fires while the game is paused).
Tween DelayedCall(float delay, std::function<void()> callback, TimeMode time = TimeMode::Real);

// --- Many at once --------------------------------------------------------------------

/// Kills every tween whose target is `target`; returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);
int Pause(const Object& target);
int Play(const Object& target);
int Complete(const Object& target);

/// The ease of tweens made from now on (OutQuad unless changed).
void SetDefaultEase(Ease ease);
[[nodiscard]] Ease DefaultEase();

}  // namespace tween
}  // namespace engine
