#pragma once
// Transform: position, rotation and scale of a GameObject, local to its
// parent, and the parent-child tree of the scene.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // Local pose, relative to the parent.
  [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
  }
  [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  [[nodiscard]] const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s) {
    localScale_ = s;
    Touch();
  }
  /// Degrees, each in [0, 360). Angles that were set read back as set
  /// (brought into range) until the rotation is changed another way, so
  /// (150, 0, 0) does not come back as the equal turn (30, 180, 180).
  [[nodiscard]] Vector3 localEulerAngles() const;
  void set_localEulerAngles(const Vector3& e);

  // World pose.
  [[nodiscard]] Vector3 position() const;
  void set_position(const Vector3& p);
  [[nodiscard]] Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  [[nodiscard]] Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void set_eulerAngles(const Vector3& e) { set_rotation(math::Euler(e)); }
  [[nodiscard]] Vector3 lossyScale() const;

  [[nodiscard]] Vector3 forward() const { return rotation() * math::Forward(); }
  [[nodiscard]] Vector3 up() const { return rotation() * math::Up(); }
  [[nodiscard]] Vector3 right() const { return rotation() * math::Right(); }
  /// Turns so that forward points at `target`, up leaning to `worldUp`.
  void LookAt(const Vector3& target, const Vector3& worldUp = math::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = math::Up()) { LookAt(target.position(), worldUp); }
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);

  [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
  [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
  [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const;

  // Hierarchy.
  [[nodiscard]] Transform* parent() const { return parent_; }
  /// Re-parents (null: to the root). With `worldPositionStays` the world
  /// pose is kept, otherwise the local pose. A parent inside this
  /// transform's own subtree is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] Transform& root();
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  [[nodiscard]] bool IsChildOf(const Transform& other) const;
  /// A descendant by name or by "A/B/C" path, inactive ones included.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  void DetachChildren();

  /// The scene revision (ObjectRegistry::SceneRevision) at this transform's
  /// last change of pose or parent, or of its object's activity or layer.
  /// A world pose is unchanged while no transform up the chain has a later
  /// stamp than when it was taken.
  [[nodiscard]] uint64_t changeStamp() const { return stamp_; }

 private:
  friend class GameObject;
  friend class Engine;
  void RemoveChild(Transform* child);
  void Touch() { stamp_ = ObjectRegistry::BumpSceneRevision(); }

  Vector3 localPosition_{0};
  // Beside the pose it stamps: a move writes one cache line, not two.
  uint64_t stamp_ = ObjectRegistry::BumpSceneRevision();
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // The Euler angles last set, valid while localRotation_ is still the
  // rotation they made.
  Vector3 eulerHint_{0};
  Quaternion eulerHintRotation_{1, 0, 0, 0};
  bool hasEulerHint_ = false;
};

}  // namespace engine
