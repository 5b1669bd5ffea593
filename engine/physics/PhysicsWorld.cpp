#include "engine/physics/PhysicsWorld.h"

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

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// Index
//   1. Records: colliders, bodies, meshes, pairs
//   2. Syncing colliders with their transforms
//   3. Simulated bodies
//   4. Trigger pairs and their messages
//   5. Queries
//   6. PhysicsWorld

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMinScale = 1e-6f;

struct Pose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  bool operator==(const Pose&) const = default;
};

/// Compose the world pose the same way Transform does (TransformPoint,
/// rotation(), lossyScale()), in one walk up the tree.
Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p.position = a->localRotation() * (p.position * a->localScale()) + a->localPosition();
    p.rotation = a->localRotation() * p.rotation;
    p.scale *= a->localScale();
  }
  return p;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

Vector3 SafeScale(const Vector3& s) {
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    float v = s[i];
    out[i] = std::abs(v) < kMinScale ? (v < 0 ? -kMinScale : kMinScale) : v;
  }
  return out;
}

bool LayerInMask(int layer, int mask) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

}  // namespace

// ===========================================================================
// 1. Records
// ===========================================================================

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

namespace {
// Bullet's default pools hold 4,096 contact manifolds and 4,096 collision
// algorithms, made and threaded up front (about 4 MB resident). A scene's
// touching pairs are a few hundred at most; past the pools Bullet takes
// from the heap.
btDefaultCollisionConstructionInfo PhysicsPoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}
}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner) : world(owner) {
    queryDispatcher = std::make_unique<btCollisionDispatcher>(&config);
    queryBroadphase = std::make_unique<btDbvtBroadphase>();
    queryBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    query = std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(), &config);
    query->setForceUpdateAllAabbs(false);
  }
  ~Impl() {
    // Colliders and bodies are normally gone by now; drop what is left.
    for (auto& e : colliders)
      if (e.collider) e.collider->world_ = nullptr, ReleaseCollider(e);
    for (auto& b : bodies)
      if (b.rb) b.rb->world_ = nullptr, ReleaseBody(b);
  }

  PhysicsWorld& world;
  btDefaultCollisionConfiguration config{PhysicsPoolSizes()};
  TriggerPairFilter filter;
  std::unique_ptr<btCollisionDispatcher> queryDispatcher;
  std::unique_ptr<btDbvtBroadphase> queryBroadphase;
  std::unique_ptr<btCollisionWorld> query;
  // The simulation, made when a first body needs it.
  std::unique_ptr<btCollisionDispatcher> dynDispatcher;
  std::unique_ptr<btDbvtBroadphase> dynBroadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  std::vector<ColliderEntry> colliders;
  std::vector<int> freeColliderSlots;
  std::vector<BodyEntry> bodies;
  std::vector<int> freeBodySlots;
  bool bodiesChanged = true;  // a body was added or removed since the last sync
  uint64_t nextSerial = 1;
  std::map<std::pair<const Mesh*, uint64_t>, std::unique_ptr<MeshRecord>> meshes;

  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyOwners;  // sorted by object
  std::vector<PairKey> overlapping;                                  // after the last trigger pass, sorted
  std::vector<PairKey> found;                                        // this pass
  std::vector<PendingMessage> messages;
  std::vector<Behaviour*> receivers;
  std::vector<PairKey> ending;
  btSphereShape querySphere{1};
  int simulatedCount = 0;

  // --- records ---
  int AddCollider(Collider& c);
  void RemoveCollider(int slot);
  void ReleaseCollider(ColliderEntry& e);
  int AddBody(Rigidbody& rb);
  void RemoveBody(int slot);
  void ReleaseBody(BodyEntry& b);
  MeshRecord* AcquireMesh(const MeshPtr& mesh);
  void ReleaseMesh(MeshRecord* record);

  // --- sync ---
  void SyncAll();
  void BuildBodyOwners();
  Rigidbody* OwnerOf(const GameObject* go) const;
  void SyncCollider(ColliderEntry& e, bool rereadChain);
  bool Place(ColliderEntry& e, const Pose& pose, bool& moved);
  void AddToQuery(ColliderEntry& e);
  void RemoveFromQuery(ColliderEntry& e);
  void DropPairs(int slot);

  // --- bodies ---
  void StepBodies(float dt);
  void EnsureDynamics();
  void SyncObstacles();
  void SyncBodyShape(BodyEntry& b, const btTransform& bodyXf);
  void CreateSimulation(BodyEntry& b);
  void DestroySimulation(BodyEntry& b);

  // --- triggers ---
  void UpdateTriggers();
  void Dispatch();
  void Deliver(TriggerEvent kind, Collider& self, Collider& other);

  // --- queries ---
  bool Hits(const ColliderEntry& e, int layerMask, bool hitTriggers) const {
    return e.inQuery && LayerInMask(e.layer, layerMask) && (hitTriggers || !e.collider->isTrigger);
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

int PhysicsWorld::Impl::AddCollider(Collider& c) {
  int slot;
  if (!freeColliderSlots.empty()) {
    slot = freeColliderSlots.back();
    freeColliderSlots.pop_back();
  } else {
    slot = static_cast<int>(colliders.size());
    colliders.emplace_back();
  }
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  e = ColliderEntry{};
  e.collider = &c;
  e.serial = nextSerial++;
  return slot;
}

void PhysicsWorld::Impl::ReleaseCollider(ColliderEntry& e) {
  RemoveFromQuery(e);
  if (e.inSolid && dynamics) dynamics->removeCollisionObject(e.solidObject.get());
  e.inSolid = false;
  e.queryObject.reset();
  e.solidObject.reset();
  e.shape.reset();
  if (e.mesh) ReleaseMesh(e.mesh);
  e.mesh = nullptr;
  e.collider = nullptr;
}

void PhysicsWorld::Impl::RemoveCollider(int slot) {
  DropPairs(slot);
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  // A simulated body that holds this collider's shape lets go of it first.
  for (auto& b : bodies) {
    if (!b.rb || !b.compound) continue;
    bool holds = std::any_of(b.children.begin(), b.children.end(), [&](const auto& c) { return c.slot == slot; });
    if (!holds) continue;
    while (b.compound->getNumChildShapes() > 0)
      b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.children.clear();
    b.massSet = -1;
  }
  ReleaseCollider(e);
  freeColliderSlots.push_back(slot);
}

int PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  int slot;
  if (!freeBodySlots.empty()) {
    slot = freeBodySlots.back();
    freeBodySlots.pop_back();
  } else {
    slot = static_cast<int>(bodies.size());
    bodies.emplace_back();
  }
  BodyEntry& b = bodies[static_cast<size_t>(slot)];
  b = BodyEntry{};
  b.rb = &rb;
  b.serial = nextSerial++;
  bodiesChanged = true;
  return slot;
}

void PhysicsWorld::Impl::ReleaseBody(BodyEntry& b) {
  DestroySimulation(b);
  for (auto& e : colliders)
    if (e.collider && e.body == b.rb) e.body = nullptr;
  b.compound.reset();
  b.children.clear();
  b.rb = nullptr;
}

void PhysicsWorld::Impl::RemoveBody(int slot) {
  ReleaseBody(bodies[static_cast<size_t>(slot)]);
  bodiesChanged = true;
  freeBodySlots.push_back(slot);
}

MeshRecord* PhysicsWorld::Impl::AcquireMesh(const MeshPtr& mesh) {
  auto key = std::make_pair(mesh.get(), mesh->version);
  auto it = meshes.find(key);
  if (it != meshes.end()) {
    ++it->second->users;
    return it->second.get();
  }
  size_t vertexCount = mesh->vertices.size();
  size_t triangleCount = mesh->indices.size() / 3;
  for (size_t i = 0; i < triangleCount * 3; ++i)
    if (mesh->indices[i] >= vertexCount) return nullptr;
  if (triangleCount == 0) return nullptr;
  auto record = std::make_unique<MeshRecord>();
  record->mesh = mesh;
  record->vertices.reserve(vertexCount * 3);
  for (const Vector3& v : mesh->vertices) record->vertices.insert(record->vertices.end(), {v.x, v.y, v.z});
  record->indices.assign(mesh->indices.begin(), mesh->indices.begin() + static_cast<long>(triangleCount * 3));
  record->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangleCount), record->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertexCount), record->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  record->shape = std::make_unique<btBvhTriangleMeshShape>(record->array.get(), true);
  record->users = 1;
  MeshRecord* raw = record.get();
  meshes.emplace(key, std::move(record));
  return raw;
}

void PhysicsWorld::Impl::ReleaseMesh(MeshRecord* record) {
  if (--record->users > 0) return;
  for (auto it = meshes.begin(); it != meshes.end(); ++it)
    if (it->second.get() == record) {
      meshes.erase(it);
      return;
    }
}

// ===========================================================================
// 2. Syncing colliders with their transforms
// ===========================================================================

void PhysicsWorld::Impl::BuildBodyOwners() {
  bodyOwners.clear();
  for (auto& b : bodies)
    if (b.rb) bodyOwners.emplace_back(&b.rb->gameObject(), b.rb);
  // Creation order among bodies of one object: the first made wins.
  std::stable_sort(bodyOwners.begin(), bodyOwners.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
}

Rigidbody* PhysicsWorld::Impl::OwnerOf(const GameObject* go) const {
  auto it = std::lower_bound(bodyOwners.begin(), bodyOwners.end(), go,
                             [](const auto& entry, const GameObject* g) { return entry.first < g; });
  return it != bodyOwners.end() && it->first == go ? it->second : nullptr;
}

void PhysicsWorld::Impl::SyncAll() {
  // Which body owns a collider changes only with the bodies or the chain.
  const bool bodiesMoved = bodiesChanged;
  if (bodiesChanged) BuildBodyOwners();
  bodiesChanged = false;
  for (auto& e : colliders)
    if (e.collider) SyncCollider(e, bodiesMoved);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e, bool rereadChain) {
  // Out of the world (an inactive object) and nothing (de)activated or
  // re-parented anywhere since: still out, and nothing else matters.
  if (!rereadChain && e.chainKnown && !e.chainActive && e.chainActivity == ObjectRegistry::ActivityRevision()) return;
  Collider& c = *e.collider;
  const Transform& t = c.transform();
  // The chain is read again only when a transform on it changed since the
  // last sync (pose, parent, activity or layer); otherwise what was read
  // then still holds.
  uint64_t newest = 0;
  for (const Transform* x = &t; x; x = x->parent()) newest = std::max(newest, x->changeStamp());
  if (rereadChain || !e.chainKnown || newest > e.chainStamp) {
    bool active = true;
    Rigidbody* body = nullptr;
    bool findBody = !bodyOwners.empty();
    for (const Transform* x = &t; x; x = x->parent()) {
      const GameObject& go = x->gameObject();
      if (!go.activeSelf()) active = false;
      if (findBody && !body) body = OwnerOf(&go);
    }
    e.body = body;
    e.chainActive = active;
    e.worldPose = WorldPose(t);
    e.layer = c.gameObject().layer();
    e.chainStamp = newest;
    e.chainActivity = ObjectRegistry::ActivityRevision();
    e.chainKnown = true;
  }
  if (!e.chainActive || !c.enabled()) {
    if (e.inQuery) {
      DropPairs(static_cast<int>(&e - colliders.data()));
      RemoveFromQuery(e);
    }
    return;
  }
  bool moved = false;
  if (!Place(e, e.worldPose, moved)) {
    if (e.inQuery) {
      DropPairs(static_cast<int>(&e - colliders.data()));
      RemoveFromQuery(e);
    }
    return;
  }
  if (e.inQuery && e.registeredTrigger != c.isTrigger) RemoveFromQuery(e);  // re-filter its pairs
  if (!e.inQuery) {
    AddToQuery(e);
  } else if (moved) {
    e.queryObject->setWorldTransform(e.placed.xf);
    query->updateSingleAabb(e.queryObject.get());
  }
}

// Sizes the shape and places it; false when the collider has nothing to
// place (a mesh collider without a usable mesh). `moved`: the placement
// differs from the last one.
bool PhysicsWorld::Impl::Place(ColliderEntry& e, const Pose& pose, bool& moved) {
  moved = false;
  bool fresh = false;  // a new shape: place it whatever the pose
  Collider& c = *e.collider;
  Vector4 params{0};
  const MeshCollider* meshCollider = nullptr;
  switch (c.shape()) {
    case ColliderShape::Sphere: params.x = static_cast<SphereCollider&>(c).radius; break;
    case ColliderShape::Box: {
      Vector3 size = static_cast<BoxCollider&>(c).size;
      params = Vector4(size, 0);
      break;
    }
    case ColliderShape::Capsule: {
      auto& cap = static_cast<CapsuleCollider&>(c);
      params = Vector4(cap.radius, cap.height, static_cast<float>(cap.direction), 0);
      break;
    }
    case ColliderShape::Mesh: meshCollider = &static_cast<MeshCollider&>(c); break;
  }

  if (meshCollider) {
    const MeshPtr& mesh = meshCollider->sharedMesh;
    bool meshChanged = !e.mesh || !mesh || e.mesh->mesh.get() != mesh.get() || e.meshVersion != mesh->version;
    if (meshChanged) {
      // Bullet objects still point at the old shape: take them out first
      // (the next sync puts them back; the collider's pairs stay).
      RemoveFromQuery(e);
      if (e.inSolid) dynamics->removeCollisionObject(e.solidObject.get());
      e.inSolid = false;
      e.shape.reset();
      if (e.mesh) ReleaseMesh(e.mesh);
      e.mesh = nullptr;
      if (!mesh) return false;
      e.mesh = AcquireMesh(mesh);
      if (!e.mesh) {
        if (!e.meshWarned)
          Log::Warning("MeshCollider on '" + c.gameObject().name() + "': mesh has no usable triangles");
        e.meshWarned = true;
        return false;
      }
      e.meshVersion = mesh->version;
      e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(e.mesh->shape.get(), btVector3(1, 1, 1));
      fresh = true;
    }
  } else if (!e.shape) {
    switch (c.shape()) {
      case ColliderShape::Sphere: e.shape = std::make_unique<btSphereShape>(1.0f); break;
      case ColliderShape::Box: e.shape = std::make_unique<SizedBox>(); break;
      case ColliderShape::Capsule: e.shape = std::make_unique<SizedCapsule>(); break;
      case ColliderShape::Mesh: break;
    }
    fresh = true;
  }

  if (!fresh && pose == e.pose && params == e.params && c.center == e.center) return true;
  moved = true;
  e.pose = pose;
  e.params = params;
  e.center = c.center;
  e.changed = true;
  e.solidDirty = true;

  PlacedShape& p = e.placed;
  p.rotation = pose.rotation;
  p.shape = e.shape.get();
  Vector3 absScale = glm::abs(pose.scale);
  p.center = pose.position + pose.rotation * (c.center * pose.scale);
  switch (c.shape()) {
    case ColliderShape::Sphere: {
      p.kind = ShapeKind::Sphere;
      p.radius = std::abs(params.x) * std::max({absScale.x, absScale.y, absScale.z});
      static_cast<btSphereShape*>(e.shape.get())->setUnscaledRadius(p.radius);
      break;
    }
    case ColliderShape::Box: {
      p.kind = ShapeKind::Box;
      p.halfExtents = glm::abs(Vector3(params)) * absScale * 0.5f;
      static_cast<SizedBox*>(e.shape.get())->Resize(ToBt(p.halfExtents));
      break;
    }
    case ColliderShape::Capsule: {
      p.kind = ShapeKind::Capsule;
      p.axis = std::clamp(static_cast<int>(params.z), 0, 2);
      float other = MaxAbs(absScale[(p.axis + 1) % 3], absScale[(p.axis + 2) % 3]);
      p.radius = std::abs(params.x) * other;
      float height = std::abs(params.y) * absScale[p.axis];
      p.halfSegment = std::max(0.0f, height * 0.5f - p.radius);
      static_cast<SizedCapsule*>(e.shape.get())->Resize(p.axis, p.radius, p.halfSegment);
      break;
    }
    case ColliderShape::Mesh: {
      p.kind = ShapeKind::Mesh;
      p.center = pose.position;
      p.scale = SafeScale(pose.scale);
      p.mesh = e.mesh->shape.get();
      static_cast<btScaledBvhTriangleMeshShape*>(e.shape.get())->setLocalScaling(ToBt(p.scale));
      break;
    }
  }
  p.xf = btTransform(ToBt(p.rotation), ToBt(p.center));
  return true;
}

void PhysicsWorld::Impl::AddToQuery(ColliderEntry& e) {
  if (!e.queryObject) e.queryObject = std::make_unique<btCollisionObject>();
  btCollisionObject& obj = *e.queryObject;
  obj.setCollisionShape(e.shape.get());
  obj.setWorldTransform(e.placed.xf);
  obj.setUserIndex(static_cast<int>(&e - colliders.data()));
  e.registeredTrigger = e.collider->isTrigger;
  obj.setUserIndex2(e.registeredTrigger ? 1 : 0);
  query->addCollisionObject(&obj);
  e.inQuery = true;
  e.changed = true;
}

void PhysicsWorld::Impl::RemoveFromQuery(ColliderEntry& e) {
  if (!e.inQuery) return;
  query->removeCollisionObject(e.queryObject.get());
  e.inQuery = false;
}

void PhysicsWorld::Impl::DropPairs(int slot) {
  overlapping.erase(std::remove_if(overlapping.begin(), overlapping.end(),
                                   [&](const PairKey& k) { return k.slotLo == slot || k.slotHi == slot; }),
                    overlapping.end());
}

// ===========================================================================
// 3. Simulated bodies
// ===========================================================================

void PhysicsWorld::Impl::EnsureDynamics() {
  if (dynamics) return;
  dynDispatcher = std::make_unique<btCollisionDispatcher>(&config);
  dynBroadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dynDispatcher.get(), dynBroadphase.get(), solver.get(), &config);
}

void PhysicsWorld::Impl::CreateSimulation(BodyEntry& b) {
  EnsureDynamics();
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>(false, 0);
  Pose pose = WorldPose(b.rb->transform());
  btTransform xf(ToBt(pose.rotation), ToBt(pose.position));
  btRigidBody::btRigidBodyConstructionInfo info(std::max(b.rb->mass, 1e-6f), nullptr, b.compound.get());
  info.m_startWorldTransform = xf;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.body->setSleepingThresholds(0, 0);
  dynamics->addRigidBody(b.body.get());
  b.written = pose;
  b.massSet = -1;
  ++simulatedCount;
}

void PhysicsWorld::Impl::DestroySimulation(BodyEntry& b) {
  if (!b.body) return;
  dynamics->removeRigidBody(b.body.get());
  b.body.reset();
  --simulatedCount;
}

// Obstacles: the solid colliders that no simulated body carries.
void PhysicsWorld::Impl::SyncObstacles() {
  for (auto& e : colliders) {
    if (!e.collider) continue;
    bool carried = e.body && e.body->slot_ >= 0 && bodies[static_cast<size_t>(e.body->slot_)].body != nullptr;
    bool want = e.inQuery && !e.collider->isTrigger && !carried;
    if (e.inSolid && !want) {
      dynamics->removeCollisionObject(e.solidObject.get());
      e.inSolid = false;
    }
    if (!want) continue;
    if (!e.inSolid) {
      if (!e.solidObject) e.solidObject = std::make_unique<btCollisionObject>();
      e.solidObject->setCollisionShape(e.shape.get());
      e.solidObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      e.solidObject->setWorldTransform(e.placed.xf);
      dynamics->addCollisionObject(e.solidObject.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      e.inSolid = true;
      e.solidDirty = false;
    } else if (e.solidDirty) {
      e.solidObject->setWorldTransform(e.placed.xf);
      dynamics->updateSingleAabb(e.solidObject.get());
      e.solidDirty = false;
    }
  }
}

// The body's compound holds its solid, convex colliders, placed relative to
// the body's origin.
void PhysicsWorld::Impl::SyncBodyShape(BodyEntry& b, const btTransform& bodyXf) {
  b.wanted.clear();
  btTransform inv = bodyXf.inverse();
  for (auto& e : colliders) {
    if (!e.collider || e.body != b.rb || !e.inQuery || e.collider->isTrigger) continue;
    if (e.placed.kind == ShapeKind::Mesh) {
      if (!e.meshWarned)
        Log::Warning("MeshCollider on '" + e.collider->gameObject().name() +
                     "' is ignored by its simulated Rigidbody (meshes are for static scenery)");
      e.meshWarned = true;
      continue;
    }
    b.wanted.push_back({static_cast<int>(&e - colliders.data()), inv * e.placed.xf, e.shape.get()});
  }
  bool same = b.wanted.size() == b.children.size();
  for (size_t i = 0; same && i < b.wanted.size(); ++i) {
    const auto& w = b.wanted[i];
    const auto& c = b.children[i];
    same =
        w.slot == c.slot && w.shape == c.shape && w.local == c.local && !colliders[static_cast<size_t>(w.slot)].changed;
  }
  if (same && b.massSet == b.rb->mass) return;
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  for (auto& w : b.wanted) b.compound->addChildShape(w.local, const_cast<btCollisionShape*>(w.shape));
  b.compound->recalculateLocalAabb();
  std::swap(b.children, b.wanted);
  float mass = std::max(b.rb->mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
  b.body->setMassProps(mass, inertia);
  b.body->updateInertiaTensor();
  b.massSet = b.rb->mass;
}

void PhysicsWorld::Impl::StepBodies(float dt) {
  for (auto& b : bodies) {
    if (!b.rb) continue;
    bool simulate = !b.rb->isKinematic && b.rb->gameObject().activeInHierarchy();
    if (simulate && !b.body) CreateSimulation(b);
    if (!simulate && b.body) DestroySimulation(b);
  }
  if (simulatedCount == 0) return;
  SyncObstacles();
  for (auto& b : bodies) {
    if (!b.rb || !b.body) continue;
    Rigidbody& rb = *b.rb;
    Pose now = WorldPose(rb.transform());
    btTransform xf = b.body->getWorldTransform();
    if (!(now.position == b.written.position && now.rotation == b.written.rotation)) {
      // Moved by hand since the last step: teleport, keeping the velocity.
      xf = btTransform(ToBt(now.rotation), ToBt(now.position));
      b.body->setWorldTransform(xf);
      b.body->setInterpolationWorldTransform(xf);
    }
    SyncBodyShape(b, xf);
    b.body->setGravity(rb.useGravity ? ToBt(world.gravity_) : btVector3(0, 0, 0));
    auto damping = [dt](float drag) {
      float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);
      return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
    b.body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    Vector3 v = rb.velocity + rb.pendingDeltaV_ + rb.pendingAcceleration_ * dt;
    Vector3 w =
        rb.freezeRotation ? Vector3(0) : rb.angularVelocity + rb.pendingDeltaW_ + rb.pendingAngularAcceleration_ * dt;
    b.body->setLinearVelocity(ToBt(v));
    b.body->setAngularVelocity(ToBt(w));
    if (!rb.freezeRotation) {
      b.body->applyTorque(ToBt(rb.pendingTorque_));
      b.body->applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
    }
    rb.pendingDeltaV_ = rb.pendingAcceleration_ = rb.pendingDeltaW_ = rb.pendingAngularAcceleration_ = Vector3(0);
    rb.pendingTorque_ = rb.pendingTorqueImpulse_ = Vector3(0);
  }
  dynamics->stepSimulation(dt, 0);
  for (auto& b : bodies) {
    if (!b.rb || !b.body) continue;
    Rigidbody& rb = *b.rb;
    const btTransform& xf = b.body->getWorldTransform();
    Transform& t = rb.transform();
    t.set_position(ToVec(xf.getOrigin()));
    if (!rb.freezeRotation) t.set_rotation(ToQuat(xf.getRotation()));
    rb.velocity = ToVec(b.body->getLinearVelocity());
    rb.angularVelocity = ToVec(b.body->getAngularVelocity());
    b.written = WorldPose(t);
  }
}

// ===========================================================================
// 4. Trigger pairs and their messages
// ===========================================================================

void PhysicsWorld::Impl::UpdateTriggers() {
  ProfileScope profiled(ProfilePhase::Triggers);
  queryBroadphase->calculateOverlappingPairs(queryDispatcher.get());
  btBroadphasePairArray& pairs = queryBroadphase->getOverlappingPairCache()->getOverlappingPairArray();
  found.clear();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& bp = pairs[i];
    int sa = static_cast<btCollisionObject*>(bp.m_pProxy0->m_clientObject)->getUserIndex();
    int sb = static_cast<btCollisionObject*>(bp.m_pProxy1->m_clientObject)->getUserIndex();
    ColliderEntry& a = colliders[static_cast<size_t>(sa)];
    ColliderEntry& b = colliders[static_cast<size_t>(sb)];
    // One object, or one body, does not trigger itself.
    if (a.body && a.body == b.body) continue;
    if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
    // The pair's last answer stands while neither side has moved or changed.
    int& known = bp.m_internalTmpValue;
    bool overlap;
    if (known != 0 && !a.changed && !b.changed) {
      overlap = known == 1;
    } else {
      overlap = Overlap(a.placed, b.placed);
      known = overlap ? 1 : 2;
    }
    if (!overlap) continue;
    if (a.serial < b.serial) {
      found.push_back({a.serial, b.serial, sa, sb});
    } else {
      found.push_back({b.serial, a.serial, sb, sa});
    }
  }
  for (auto& e : colliders) e.changed = false;
  std::sort(found.begin(), found.end());

  // Compare with the last step: new pairs enter, kept ones stay, lost ones exit.
  messages.clear();
  size_t i = 0, j = 0;
  auto refOf = [&](int slot) { return Ref<Collider>(colliders[static_cast<size_t>(slot)].collider); };
  while (i < overlapping.size() || j < found.size()) {
    if (j == found.size() || (i < overlapping.size() && overlapping[i] < found[j])) {
      const PairKey& k = overlapping[i++];
      messages.push_back({TriggerEvent::Exit, refOf(k.slotLo), refOf(k.slotHi)});
    } else if (i == overlapping.size() || found[j] < overlapping[i]) {
      const PairKey& k = found[j++];
      messages.push_back({TriggerEvent::Enter, refOf(k.slotLo), refOf(k.slotHi)});
    } else {
      const PairKey& k = found[j++];
      ++i;
      messages.push_back({TriggerEvent::Stay, refOf(k.slotLo), refOf(k.slotHi)});
    }
  }
  overlapping.swap(found);
  Dispatch();
}

void PhysicsWorld::Impl::Dispatch() {
  ProfileScope profiled(ProfilePhase::TriggerMessages);
  // Switching off or deactivating takes a collider out of the query world at
  // once, so being in it is what taking part means.
  auto takesPart = [this](const Collider& c) {
    return c.slot_ >= 0 && colliders[static_cast<size_t>(c.slot_)].inQuery;
  };
  for (size_t m = 0; m < messages.size(); ++m) {
    TriggerEvent kind = messages[m].kind;
    for (int side = 0; side < 2; ++side) {
      Collider* a = messages[m].a.get();
      Collider* b = messages[m].b.get();
      if (!a || !b) break;
      if (kind != TriggerEvent::Exit && (!takesPart(*a) || !takesPart(*b))) break;
      if (side == 0) {
        Deliver(kind, *a, *b);
      } else {
        Deliver(kind, *b, *a);
      }
    }
  }
  messages.clear();
}

// Sends one message to the enabled behaviours of `self`'s object and of its
// body's object. The list is taken first, so handlers may add components.
void PhysicsWorld::Impl::Deliver(TriggerEvent kind, Collider& self, Collider& other) {
  if (self.slot_ < 0) return;
  size_t base = receivers.size();
  ColliderEntry& e = colliders[static_cast<size_t>(self.slot_)];
  const GameObject& own = self.gameObject();
  if (!own.isPendingDestroy()) {
    const auto& list = e.ownReceivers.Of(own);
    receivers.insert(receivers.end(), list.begin(), list.end());
  }
  if (e.body && &e.body->gameObject() != &own && !e.body->gameObject().isPendingDestroy()) {
    const auto& list = e.bodyReceivers.Of(e.body->gameObject());
    receivers.insert(receivers.end(), list.begin(), list.end());
  }
  for (size_t i = base; i < receivers.size(); ++i) {
    Behaviour* b = receivers[i];
    if (!b->isActiveAndEnabled() || b->gameObject().isPendingDestroy()) continue;
    switch (kind) {
      case TriggerEvent::Enter: b->OnTriggerEnter(other); break;
      case TriggerEvent::Stay: b->OnTriggerStay(other); break;
      case TriggerEvent::Exit: b->OnTriggerExit(other); break;
    }
  }
  receivers.resize(base);
}

// ===========================================================================
// 5. Queries
// ===========================================================================

namespace {

template <class Fn>
struct RayVisitor final : btBroadphaseRayCallback {
  explicit RayVisitor(Fn& f) : fn(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    fn(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    return true;
  }
  Fn& fn;
};

template <class Fn>
struct AabbVisitor final : btBroadphaseAabbCallback {
  explicit AabbVisitor(Fn& f) : fn(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    fn(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    return true;
  }
  Fn& fn;
};

}  // namespace

template <class Fn>
void PhysicsWorld::Impl::ForEachOnRay(const Ray& ray, float maxDistance, Fn&& fn) {
  RayVisitor<Fn> visitor(fn);
  btVector3 dir = ToBt(ray.direction);
  for (int i = 0; i < 3; ++i) {
    visitor.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    visitor.m_signs[i] = visitor.m_rayDirectionInverse[i] < 0;
  }
  visitor.m_lambda_max = std::min(maxDistance, 1e30f);
  btVector3 from = ToBt(ray.origin);
  btVector3 to = from + dir * std::min(maxDistance, 1e6f);
  queryBroadphase->rayTest(from, to, visitor);
}

// ===========================================================================
// 6. PhysicsWorld
// ===========================================================================

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float fixedDt) {
  impl_->SyncAll();
  bool anyBody = false;
  for (auto& b : impl_->bodies) anyBody |= b.rb != nullptr;
  if (anyBody) {
    impl_->StepBodies(fixedDt);
    if (impl_->simulatedCount > 0) impl_->SyncAll();  // colliders follow the bodies
  }
  impl_->UpdateTriggers();
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

size_t PhysicsWorld::overlappingPairCount() const { return impl_->overlapping.size(); }

void PhysicsWorld::Register(Collider& c) { c.slot_ = impl_->AddCollider(c); }

void PhysicsWorld::Unregister(Collider& c) {
  if (c.slot_ < 0) return;
  impl_->RemoveCollider(c.slot_);
  c.slot_ = -1;
}

void PhysicsWorld::Register(Rigidbody& rb) { rb.slot_ = impl_->AddBody(rb); }

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  impl_->RemoveBody(rb.slot_);
  rb.slot_ = -1;
}

void PhysicsWorld::Withdraw(Collider& c) {
  if (c.slot_ < 0) return;
  ColliderEntry& e = impl_->colliders[static_cast<size_t>(c.slot_)];
  impl_->DropPairs(c.slot_);
  impl_->RemoveFromQuery(e);
}

void PhysicsWorld::EndPairsOnDestroy(Collider& c) {
  if (c.slot_ < 0) return;
  Impl& w = *impl_;
  // When a whole scene goes (a load, the shutdown), only the objects kept
  // across the load outlive it; the rest hear nothing while it is torn down.
  auto survives = [this](const Collider& side) {
    if (!engine_.destroyingScene()) return true;
    return !engine_.shuttingDown() && side.gameObject().scene() == &engine_.scenes().DontDestroyOnLoadScene();
  };
  int slot = c.slot_;
  // Take this collider's pairs out first: the handlers below may end more.
  size_t base = w.ending.size();
  for (const PairKey& k : w.overlapping)
    if (k.slotLo == slot || k.slotHi == slot) w.ending.push_back(k);
  w.DropPairs(slot);
  w.RemoveFromQuery(w.colliders[static_cast<size_t>(slot)]);
  for (size_t i = base; i < w.ending.size(); ++i) {
    PairKey k = w.ending[i];
    Ref<Collider> lo(w.colliders[static_cast<size_t>(k.slotLo)].collider);
    Ref<Collider> hi(w.colliders[static_cast<size_t>(k.slotHi)].collider);
    if (Collider* a = lo.get())
      if (Collider* b = hi.get(); b && survives(*a)) w.Deliver(TriggerEvent::Exit, *a, *b);
    if (Collider* a = lo.get())
      if (Collider* b = hi.get(); b && survives(*b)) w.Deliver(TriggerEvent::Exit, *b, *a);
  }
  w.ending.resize(base);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           QueryTriggerInteraction triggers) {
  if (!(maxDistance >= 0) || math::SqrMagnitude(ray.direction) < 1e-12f) return false;
  if (autoSyncTransforms) impl_->SyncAll();
  bool hitTriggers = impl_->ResolveTriggers(triggers);
  Ray r(ray.origin, ray.direction);
  int bestSlot = -1;
  float best = maxDistance;
  Vector3 bestNormal{0};
  auto visit = [&](int slot) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    if (!impl_->Hits(e, layerMask, hitTriggers)) return;
    float t;
    Vector3 n;
    if (!IntersectRay(e.placed, r.origin, r.direction, best, t, n)) return;
    if (bestSlot >= 0 && (t > best || (t == best && e.serial > impl_->colliders[static_cast<size_t>(bestSlot)].serial)))
      return;
    bestSlot = slot;
    best = t;
    bestNormal = n;
  };
  impl_->ForEachOnRay(r, maxDistance, visit);
  if (bestSlot < 0) return false;
  hit.collider = impl_->colliders[static_cast<size_t>(bestSlot)].collider;
  hit.distance = best;
  hit.point = r.GetPoint(best);
  hit.normal = bestNormal;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0) || math::SqrMagnitude(ray.direction) < 1e-12f) return hits;
  if (autoSyncTransforms) impl_->SyncAll();
  bool hitTriggers = impl_->ResolveTriggers(triggers);
  Ray r(ray.origin, ray.direction);
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  auto visit = [&](int slot) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    if (!impl_->Hits(e, layerMask, hitTriggers)) return;
    float t;
    Vector3 n;
    if (!IntersectRay(e.placed, r.origin, r.direction, maxDistance, t, n)) return;
    found.push_back({e.serial, RaycastHit{r.GetPoint(t), n, t, e.collider}});
  };
  impl_->ForEachOnRay(r, maxDistance, visit);
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  hits.reserve(found.size());
  for (auto& f : found) hits.push_back(f.second);
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  if (autoSyncTransforms) impl_->SyncAll();
  bool hitTriggers = impl_->ResolveTriggers(triggers);
  PlacedShape probe;
  probe.kind = ShapeKind::Sphere;
  probe.center = center;
  probe.radius = radius;
  impl_->querySphere.setUnscaledRadius(radius);
  probe.shape = &impl_->querySphere;
  probe.xf = btTransform(btQuaternion::getIdentity(), ToBt(center));
  std::vector<std::pair<uint64_t, Collider*>> found;
  auto visit = [&](int slot) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    if (!impl_->Hits(e, layerMask, hitTriggers)) return;
    if (Overlap(probe, e.placed)) found.push_back({e.serial, e.collider});
  };
  AabbVisitor<decltype(visit)> visitor(visit);
  impl_->queryBroadphase->aabbTest(ToBt(center - Vector3(radius)), ToBt(center + Vector3(radius)), visitor);
  std::sort(found.begin(), found.end());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

bool PhysicsWorld::RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit) {
  if (collider.slot_ < 0 || !(maxDistance >= 0) || math::SqrMagnitude(ray.direction) < 1e-12f) return false;
  ColliderEntry& e = impl_->colliders[static_cast<size_t>(collider.slot_)];
  bool moved = false;
  if (!impl_->Place(e, WorldPose(collider.transform()), moved)) return false;
  if (e.inQuery && moved) {
    e.queryObject->setWorldTransform(e.placed.xf);
    impl_->query->updateSingleAabb(e.queryObject.get());
  }
  Ray r(ray.origin, ray.direction);
  float t;
  Vector3 n;
  if (!IntersectRay(e.placed, r.origin, r.direction, maxDistance, t, n)) return false;
  hit = RaycastHit{r.GetPoint(t), n, t, const_cast<Collider*>(&collider)};
  return true;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& collider) {
  if (collider.slot_ < 0) return {};
  ColliderEntry& e = impl_->colliders[static_cast<size_t>(collider.slot_)];
  bool moved = false;
  if (!impl_->Place(e, WorldPose(collider.transform()), moved)) {
    Vector3 p = collider.transform().position();
    return {p, p};
  }
  if (e.inQuery && moved) {
    e.queryObject->setWorldTransform(e.placed.xf);
    impl_->query->updateSingleAabb(e.queryObject.get());
  }
  return WorldBounds(e.placed);
}

}  // namespace engine
