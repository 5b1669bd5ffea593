/*
 * Stores the line's points and turns them into world-space segments. WorldPositions applies the
 * transform and closes the loop; Length and DrawnSegments both build on it, so they agree on the
 * shape. Each segment carries its place along the whole line as 0..1, the same range WidthAt and
 * ColorAt take.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void LineRenderer::set_positionCount(int count) {
  positions_.resize(static_cast<size_t>(std::max(0, count)), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  // An index out of range is ignored and does not grow the list; the count has to be set first.
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3(0);
  return positions_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out = positions_;
  if (!useWorldSpace) {
    Matrix4x4 m = transform().localToWorldMatrix();
    for (auto& p : out) p = Vector3(m * Vector4(p, 1));
  }
  // Closing repeats the first point at the end, so the result is one longer than the stored list.
  // Two points are left open, as closing them would only retrace the line.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

float LineRenderer::Length() const {
  auto pts = WorldPositions();
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  return total;
}

float LineRenderer::WidthAt(float t) const {
  return math::Lerp(startWidth, endWidth, math::Clamp01(t)) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, math::Clamp01(t)); }

std::vector<LineRenderer::Segment> LineRenderer::DrawnSegments() const {
  std::vector<Segment> out;
  auto pts = WorldPositions();
  if (pts.size() < 2) return out;
  std::vector<float> at(pts.size(), 0.0f);  // distance from the start
  for (size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + glm::length(pts[i] - pts[i - 1]);
  float total = at.back();
  // When all points coincide the total is 0, and every place along the line counts as the start.
  auto tOf = [&](float d) { return total > 0 ? d / total : 0.0f; };
  if (!dashed || dashLength <= 0) {
    for (size_t i = 1; i < pts.size(); ++i) out.push_back({pts[i - 1], pts[i], tOf(at[i - 1]), tOf(at[i])});
    return out;
  }
  // A negative gap counts as none, so the period stays above 0 and the loop below moves forward.
  float period = dashLength + std::max(0.0f, gapLength);
  // Walk each piece of the polyline, cutting it by the dash pattern measured
  // along the whole line, so dashes run on across corners.
  for (size_t i = 1; i < pts.size(); ++i) {
    float a = at[i - 1], b = at[i];
    // Repeated points have no length to cut and would divide by zero in `lerp`.
    if (b - a <= 0) continue;
    // Starts at the pattern cycle that contains `a`. With dash and gap 0.125, a piece from 0.3 to
    // 0.6 starts at 0.25 and yields 0.3 to 0.375, then 0.5 to 0.6.
    float cycleStart = std::floor(a / period) * period;
    for (float on = cycleStart; on < b; on += period) {
      float from = std::max(a, on), to = std::min(b, on + dashLength);
      // The piece begins in the gap of this cycle, so there is nothing to draw yet.
      if (to <= from) continue;
      auto lerp = [&](float d) { return pts[i - 1] + (pts[i] - pts[i - 1]) * ((d - a) / (b - a)); };
      out.push_back({lerp(from), lerp(to), tOf(from), tOf(to)});
    }
  }
  return out;
}

}  // namespace engine
