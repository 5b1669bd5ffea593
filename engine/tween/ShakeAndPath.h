#pragma once
// Shakes and paths: the offsets a shake runs through, and the Catmull-Rom
// curve a path follows at an even speed. Both keep their points in the
// tween's side data (Extra); the kind rows that run them are in
// ShakeAndPath.cpp too.
#include "engine/math/Math.h"
#include "engine/tween/TweenRuntime.h"

namespace engine {

class Random;

namespace tween_detail {

/// Fills x.points with the offsets of a shake of `duration` seconds: one
/// per shake (x.vibrato a second, at least two), each heading back across
/// the start, the last one zero so the shake ends where it began.
void BuildShake(Extra& x, float duration, Random& random);
/// Measures the curve through x.points into x.lengths (the length run at
/// each of x.resolution samples per segment).
void BuildPath(Extra& x);
/// The point at `fraction` (0..1) of the curve's length.
[[nodiscard]] Vector3 PathPoint(const Extra& x, float fraction);

}  // namespace tween_detail
}  // namespace engine
