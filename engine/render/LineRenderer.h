#pragma once
// LineRenderer: a camera-facing ribbon through a list of points, in world
// space or in the object's local space, with a width and colour that run
// from the start to the end. A dashed line draws `dashLength` on,
// `gapLength` off along its length (the aiming lines of the tools).
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Behaviour {
 public:
  bool useWorldSpace = true;
  bool loop = false;  ///< joins the last point to the first
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool dashed = false;
  float dashLength = 0.125f;
  float gapLength = 0.125f;
  /// Optional; the renderer draws unlit in the line colours when null.
  MaterialPtr material;

  [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows (new points at the origin) or shrinks the list.
  void set_positionCount(int count);
  void SetPosition(int index, const Vector3& position);
  [[nodiscard]] Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  [[nodiscard]] const std::vector<Vector3>& positions() const { return positions_; }

  /// The points in world space (local ones through the transform).
  [[nodiscard]] std::vector<Vector3> WorldPositions() const;
  /// Total length of the polyline in world units.
  [[nodiscard]] float Length() const;
  /// The world-space pieces actually drawn: the whole polyline as segments
  /// when solid, or the "on" stretches of the dash pattern when dashed.
  struct Segment {
    Vector3 from, to;
    float fromT, toT;  ///< 0..1 along the whole line (for width and colour)
  };
  [[nodiscard]] std::vector<Segment> DrawnSegments() const;
  [[nodiscard]] float WidthAt(float t) const;
  [[nodiscard]] Color ColorAt(float t) const;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
