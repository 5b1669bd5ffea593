/*
 * Stores each pose relative to the parent and works out world values on demand by walking the
 * parent chain, so moving a parent needs no update of its children. World setters convert into the
 * parent's space and write the local fields. Pose changes end in Touch, which stamps this
 * transform alone. Re-parenting edits parent_ and the parent's children_ together, since the two
 * must agree, and bumps the revisions that caches compare.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vector3 Transform::localEulerAngles() const {
  // The exact comparison drops the hint by itself: any setter that really changes localRotation_
  // makes it differ from the stored copy.
  if (hasEulerHint_ && localRotation_ == eulerHintRotation_) return eulerHint_;
  return math::EulerAngles(localRotation_);
}

void Transform::set_localEulerAngles(const Vector3& e) {
  localRotation_ = glm::normalize(math::Euler(e));
  eulerHint_ = {math::Repeat360(e.x), math::Repeat360(e.y), math::Repeat360(e.z)};
  eulerHintRotation_ = localRotation_;
  hasEulerHint_ = true;
  Touch();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::set_position(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Parents multiply on the left, so the local turn applies first and the root's last.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::set_rotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplied per axis with the parents' rotations ignored, so under a rotated parent with uneven
  // scale this is only an approximation.
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (math::SqrMagnitude(dir) < 1e-12f) return;
  set_rotation(math::LookRotation(dir, worldUp));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  if (relativeTo == Space::World) {
    set_position(position() + delta);
  } else {
    // TransformDirection rotates but does not scale, so a Self move of 1 covers one world unit
    // whatever the scale.
    set_position(position() + TransformDirection(delta));
  }
}

void Transform::Rotate(const Vector3& e, Space relativeTo) {
  Quaternion r = math::Euler(e);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the World branch multiplies on
    // the left to turn about the world's.
    localRotation_ = glm::normalize(localRotation_ * r);
    Touch();
  } else {
    Quaternion world = rotation();
    set_rotation(r * world);
  }
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 m = math::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  // Scale, rotate, then move. Without rotation, scale 2 and position 1 take 3 to 7;
  // InverseTransformPoint undoes it in reverse order, (7 - 1) / 2 = 3.
  Vector3 v = localRotation_ * (p * localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 v = parent_ ? parent_->InverseTransformPoint(p) : p;
  v = glm::inverse(localRotation_) * (v - localPosition_);
  // A zero scale has flattened the axis and cannot be undone, so it yields 0 rather than infinity
  // or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::RemoveChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make every walk up the parent chain endless.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("Transform.SetParent: a transform cannot become a child of its own subtree (" + gameObject().name() +
               ")");
    return;
  }
  GameObject& go = gameObject();
  bool wasActive = go.activeInHierarchy();
  Vector3 wp{};
  Quaternion wr{};
  Vector3 ws{};
  // The world pose must be read here, while the old parent is still linked.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  Scene* oldScene = go.scene();
  if (parent_) parent_->RemoveChild(this);
  parent_ = newParent;
  ObjectRegistry::BumpHierarchyRevision();
  ObjectRegistry::BumpActivityRevision();
  Touch();
  if (newParent) {
    newParent->children_.push_back(this);
    // Only roots store their scene. A child that becomes a root takes the scene it reported before
    // the unlink.
    go.scene_ = nullptr;
  } else {
    go.scene_ = oldScene;
  }
  if (worldPositionStays) {
    set_position(wp);
    set_rotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    // World scale 2 under a parent of scale 4 becomes local 0.5.
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    Touch();
  }
  bool nowActive = go.activeInHierarchy();
  // Runs last, once links and pose are final.
  if (wasActive != nowActive) go.PropagateActive(nowActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return gameObject().engine_.RootSiblingIndex(gameObject());
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // Clamped after the removal: of three children two remain, so any index from 2 up appends.
  // SetAsLastSibling relies on this by passing the full count.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
  ObjectRegistry::BumpHierarchyRevision();  // draw order
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() == head) {
      if (slash == std::string_view::npos) return c;
      // On failure the loop goes on: with two children named A, "A/B" can still be found under the
      // second.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

void Transform::DetachChildren() {
  // SetParent removes each child from children_, so the loop needs its own copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
