// The physics world and its step, and the records of its colliders, bodies
// and meshes. The rest of the world lives beside it: ColliderPlacement.cpp,
// SimulatedBodies.cpp, TriggerPairs.cpp, PhysicsQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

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

// The query world keeps raw pointers to the dispatcher, broadphase and config, so these are made
// before it, and their place ahead of it in Impl makes them outlive it.
PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : world(owner), config(PhysicsPoolSizes()) {
  queryDispatcher = std::make_unique<btCollisionDispatcher>(&config);
  queryBroadphase = std::make_unique<btDbvtBroadphase>();
  queryBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  query = std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(), &config);
  query->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Colliders and bodies are normally gone by now; drop what is left.
  for (auto& e : colliders)
    if (e.collider) e.collider->world_ = nullptr, ReleaseCollider(e);
  // Clearing `world_` first leaves an object that outlives the world without a dangling pointer to
  // it.
  for (auto& b : bodies)
    if (b.rb) b.rb->world_ = nullptr, ReleaseBody(b);
}

// ---- Records -----------------------------------------------------------------

int PhysicsWorld::Impl::AddCollider(Collider& c) {
  int slot;
  if (!freeColliderSlots.empty()) {
    slot = freeColliderSlots.back();
    freeColliderSlots.pop_back();
  } else {
    slot = static_cast<int>(colliders.size());
    // Growing the vector can move the entries, so a ColliderEntry reference must not be held
    // across this call; slots stay valid.
    colliders.emplace_back();
  }
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  // Release clears only part of an entry, so a reused slot is reset whole, cached poses and
  // receivers included.
  e = ColliderEntry{};
  e.collider = &c;
  // Serials keep rising while slots are reused: a collider that takes over slot 0 after serials 1
  // to 4 gets 5 and still sorts last.
  e.serial = nextSerial++;
  return slot;
}

// Bullet's worlds and objects hold raw pointers, so the order matters: out of both worlds, then
// the objects, then the shape, and last the shared mesh record.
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
  // Pairs name colliders by slot, so they must go before the slot can be handed to another
  // collider.
  DropPairs(slot);
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  // A simulated body that holds this collider's shape lets go of it first.
  for (auto& b : bodies) {
    if (!b.rb || !b.compound) continue;
    bool holds = std::any_of(b.children.begin(), b.children.end(), [&](const auto& c) { return c.slot == slot; });
    if (!holds) continue;
    // The whole compound is emptied, not just this child, so that it agrees with the cleared
    // `children` list. Resetting `massSet` to its initial -1 drops the record of the mass set for
    // the old shape.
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
  // The simulated body uses the compound shape, so it is destroyed before the compound.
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

// Returns a record with one more user, or null with no count taken when an index is out of range
// or there is no full triangle. The mesh must not be null. Since the version is part of the key, a
// bumped mesh gets a new record while colliders still on the old version keep theirs.
MeshRecord* PhysicsWorld::Impl::AcquireMesh(const MeshPtr& mesh) {
  auto key = std::make_pair(mesh.get(), mesh->version);
  auto it = meshes.find(key);
  if (it != meshes.end()) {
    ++it->second->users;
    return it->second.get();
  }
  size_t vertexCount = mesh->vertices.size();
  // Leftover indices are ignored: 7 indices make 2 triangles, and the seventh is neither checked
  // nor copied.
  size_t triangleCount = mesh->indices.size() / 3;
  for (size_t i = 0; i < triangleCount * 3; ++i)
    if (mesh->indices[i] >= vertexCount) return nullptr;
  if (triangleCount == 0) return nullptr;
  auto record = std::make_unique<MeshRecord>();
  record->mesh = mesh;
  record->vertices.reserve(vertexCount * 3);
  for (const Vector3& v : mesh->vertices) record->vertices.insert(record->vertices.end(), {v.x, v.y, v.z});
  record->indices.assign(mesh->indices.begin(), mesh->indices.begin() + static_cast<long>(triangleCount * 3));
  // Bullet reads these arrays in place instead of copying them, so the record's vectors must not
  // be resized while the shape exists.
  record->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangleCount), record->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertexCount), record->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  record->shape = std::make_unique<btBvhTriangleMeshShape>(record->array.get(), true);
  record->users = 1;
  MeshRecord* raw = record.get();
  meshes.emplace(key, std::move(record));
  return raw;
}

// The last user's release frees the shape and its arrays, so the caller's Bullet objects must have
// let go of the shape by then.
void PhysicsWorld::Impl::ReleaseMesh(MeshRecord* record) {
  if (--record->users > 0) return;
  for (auto it = meshes.begin(); it != meshes.end(); ++it)
    if (it->second.get() == record) {
      meshes.erase(it);
      return;
    }
}

// ---- PhysicsWorld ----------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float fixedDt) {
  impl_->SyncAll();
  bool anyBody = false;
  // The vector also contains free slots, so its size does not tell whether a body exists.
  for (auto& b : impl_->bodies) anyBody |= b.rb != nullptr;
  if (anyBody) {
    impl_->StepBodies(fixedDt);
    if (impl_->simulatedCount > 0) impl_->SyncAll();  // colliders follow the bodies
  }
  // Runs last so that pairs are judged on the poses after simulation.
  impl_->UpdateTriggers();
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

size_t PhysicsWorld::overlappingPairCount() const { return impl_->overlapping.size(); }

void PhysicsWorld::Register(Collider& c) { c.slot_ = impl_->AddCollider(c); }

void PhysicsWorld::Unregister(Collider& c) {
  if (c.slot_ < 0) return;
  impl_->RemoveCollider(c.slot_);
  // Makes a second Unregister do nothing, rather than free a slot that may have a new owner.
  c.slot_ = -1;
}

void PhysicsWorld::Register(Rigidbody& rb) { rb.slot_ = impl_->AddBody(rb); }

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  impl_->RemoveBody(rb.slot_);
  rb.slot_ = -1;
}

// Unlike Unregister, this keeps the entry and its slot, so the collider can take part again later.
void PhysicsWorld::Withdraw(Collider& c) {
  if (c.slot_ < 0) return;
  ColliderEntry& e = impl_->colliders[static_cast<size_t>(c.slot_)];
  impl_->DropPairs(c.slot_);
  impl_->RemoveFromQuery(e);
}

}  // namespace engine
