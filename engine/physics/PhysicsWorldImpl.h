#pragma once
// The physics world's own records and the layout of PhysicsWorld::Impl,
// shared by the files that make up the world: PhysicsWorld.cpp (the world,
// its step and its records), ColliderPlacement.cpp (colliders following
// their transforms), SimulatedBodies.cpp (rigid bodies under Bullet's
// dynamics), TriggerPairs.cpp (overlapping pairs and their messages) and
// PhysicsQueries.cpp (ray casts and overlap tests). Used by those files
// only: it brings in Bullet.

// g++ 12 warns inside Bullet's own inline btBoxShape::getPlane (a false
// -Wmaybe-uninitialized of its btVector4); it is Bullet's code, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class MeshCollider;

namespace physics_detail {

struct Pose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  bool operator==(const Pose&) const = default;
};

/// Compose the world pose the same way Transform does (TransformPoint,
/// rotation(), lossyScale()), in one walk up the tree.
inline Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p.position = a->localRotation() * (p.position * a->localScale()) + a->localPosition();
    p.rotation = a->localRotation() * p.rotation;
    p.scale *= a->localScale();
  }
  return p;
}

inline bool LayerInMask(int layer, int mask) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

/// The triangles of one version of one mesh, shared by every mesh collider
/// that uses it.
struct MeshRecord {
  std::shared_ptr<const Mesh> mesh;  // keeps the key alive
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  int users = 0;
};

/// The behaviours of one object, remembered with the ids of all its
/// components so that an added or removed component is noticed without
/// looking at every component's type again.
struct ReceiverList {
  const GameObject* object = nullptr;
  std::vector<uint64_t> componentIds;
  std::vector<Behaviour*> behaviours;

  const std::vector<Behaviour*>& Of(const GameObject& go) {
    const auto& components = go.components();
    bool same = object == &go && componentIds.size() == components.size();
    for (size_t i = 0; same && i < components.size(); ++i) same = componentIds[i] == components[i]->InstanceId();
    if (same) return behaviours;
    object = &go;
    componentIds.clear();
    behaviours.clear();
    for (auto& c : components) {
      componentIds.push_back(c->InstanceId());
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    }
    return behaviours;
  }
};

/// What the world knows of one collider.
struct ColliderEntry {
  Collider* collider = nullptr;  // null: a free slot
  uint64_t serial = 0;           // creation order; orders pairs and results
  bool inQuery = false;          // in the query world (takes part)
  bool registeredTrigger = false;
  bool changed = false;    // placement changed since the last trigger pass
  bool solidDirty = true;  // placement changed since the last obstacle sync
  int layer = 0;
  Rigidbody* body = nullptr;  // attached body, as of the last sync
  // What the last sync read from the transform chain, good while no
  // transform up the chain has a later change stamp.
  uint64_t chainStamp = 0;
  uint64_t chainActivity = 0;  // the activity revision when it was read
  bool chainKnown = false;
  bool chainActive = false;
  Pose worldPose;
  Pose pose;
  Vector4 params{0};  // the collider's own size fields, as last placed
  Vector3 center{0};
  PlacedShape placed;
  std::unique_ptr<btCollisionShape> shape;
  MeshRecord* mesh = nullptr;
  uint64_t meshVersion = 0;
  std::unique_ptr<btCollisionObject> queryObject;
  std::unique_ptr<btCollisionObject> solidObject;  // an obstacle for simulated bodies
  bool inSolid = false;
  bool meshWarned = false;
  ReceiverList ownReceivers;
  ReceiverList bodyReceivers;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;  // null: a free slot
  uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;  // while simulated
  struct Child {
    int slot;
    btTransform local;
    const btCollisionShape* shape;
  };
  std::vector<Child> children;
  std::vector<Child> wanted;
  Pose written;  // the pose last written back to the transform
  float massSet = -1;
};

struct PairKey {
  uint64_t serialLo, serialHi;
  int slotLo, slotHi;
  bool operator<(const PairKey& o) const {
    return serialLo != o.serialLo ? serialLo < o.serialLo : serialHi < o.serialHi;
  }
  bool operator==(const PairKey& o) const { return serialLo == o.serialLo && serialHi == o.serialHi; }
};

enum class TriggerEvent : uint8_t { Enter, Stay, Exit };

struct PendingMessage {
  TriggerEvent kind;
  Ref<Collider> a;
  Ref<Collider> b;
};

/// Broadphase pairs are kept only where at least one side is a trigger.
struct TriggerPairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    return (a->getUserIndex2() | b->getUserIndex2()) != 0;
  }
};

}  // namespace physics_detail

/// Two Bullet worlds: the query world holds every collider that takes part
/// (ray casts, overlap tests, trigger pairs); the dynamics world, made when
/// a first body is simulated, holds the simulated bodies and, as static
/// obstacles, the solid colliders no simulated body carries.
struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& world;
  btDefaultCollisionConfiguration config;
  physics_detail::TriggerPairFilter filter;
  std::unique_ptr<btCollisionDispatcher> queryDispatcher;
  std::unique_ptr<btDbvtBroadphase> queryBroadphase;
  std::unique_ptr<btCollisionWorld> query;
  // The simulation, made when a first body needs it.
  std::unique_ptr<btCollisionDispatcher> dynDispatcher;
  std::unique_ptr<btDbvtBroadphase> dynBroadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<physics_detail::ColliderEntry> colliders;
  std::vector<int> freeColliderSlots;
  std::vector<physics_detail::BodyEntry> bodies;
  std::vector<int> freeBodySlots;
  bool bodiesChanged = true;  // a body was added or removed since the last sync
  uint64_t nextSerial = 1;
  std::map<std::pair<const Mesh*, uint64_t>, std::unique_ptr<physics_detail::MeshRecord>> meshes;

  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyOwners;  // sorted by object
  std::vector<physics_detail::PairKey> overlapping;                  // after the last trigger pass, sorted
  std::vector<physics_detail::PairKey> found;                        // this pass
  std::vector<physics_detail::PendingMessage> messages;
  std::vector<Behaviour*> receivers;
  std::vector<physics_detail::PairKey> ending;
  btSphereShape querySphere{1};
  int simulatedCount = 0;

  // --- records (PhysicsWorld.cpp) ---
  int AddCollider(Collider& c);
  void RemoveCollider(int slot);
  void ReleaseCollider(physics_detail::ColliderEntry& e);
  int AddBody(Rigidbody& rb);
  void RemoveBody(int slot);
  void ReleaseBody(physics_detail::BodyEntry& b);
  physics_detail::MeshRecord* AcquireMesh(const MeshPtr& mesh);
  void ReleaseMesh(physics_detail::MeshRecord* record);

  // --- colliders following their transforms (ColliderPlacement.cpp) ---
  void SyncAll();
  void BuildBodyOwners();
  Rigidbody* OwnerOf(const GameObject* go) const;
  void SyncCollider(physics_detail::ColliderEntry& e, bool rereadChain);
  bool Place(physics_detail::ColliderEntry& e, const physics_detail::Pose& pose, bool& moved);
  bool EnsureShape(physics_detail::ColliderEntry& e, bool& fresh);
  bool EnsureMeshShape(physics_detail::ColliderEntry& e, const MeshCollider& meshCollider, bool& fresh);
  /// The query world's copy follows a placement that moved.
  void MoveInQuery(physics_detail::ColliderEntry& e);
  /// Out of the query world, its pairs ended without Exit.
  void TakeOutOfQuery(physics_detail::ColliderEntry& e);
  void AddToQuery(physics_detail::ColliderEntry& e);
  void RemoveFromQuery(physics_detail::ColliderEntry& e);
  void DropPairs(int slot);

  // --- simulated bodies (SimulatedBodies.cpp) ---
  void StepBodies(float dt);
  void EnsureDynamics();
  void SyncObstacles();
  void SyncBodyShape(physics_detail::BodyEntry& b, const btTransform& bodyXf);
  void CreateSimulation(physics_detail::BodyEntry& b);
  void DestroySimulation(physics_detail::BodyEntry& b);

  // --- trigger pairs and their messages (TriggerPairs.cpp) ---
  void UpdateTriggers();
  void FindOverlappingPairs();
  void QueueMessages();
  void Dispatch();
  void Deliver(physics_detail::TriggerEvent kind, Collider& self, Collider& other);

  // --- queries (PhysicsQueries.cpp) ---
  bool Hits(const physics_detail::ColliderEntry& e, int layerMask, bool hitTriggers) const {
    return e.inQuery && physics_detail::LayerInMask(e.layer, layerMask) && (hitTriggers || !e.collider->isTrigger);
  }
  bool ResolveTriggers(QueryTriggerInteraction q) const {
    switch (q) {
      case QueryTriggerInteraction::UseGlobal: return world.queriesHitTriggers;
      case QueryTriggerInteraction::Ignore: return false;
      case QueryTriggerInteraction::Collide: return true;
    }
    return true;
  }
  template <class Fn>
  void ForEachOnRay(const Ray& ray, float maxDistance, Fn&& fn);
};

}  // namespace engine
