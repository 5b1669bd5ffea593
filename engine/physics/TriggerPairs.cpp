// Trigger pairs and their messages: once per step each candidate pair's
// overlap is worked out, the pairs are compared with the last step's, and
// Enter/Stay/Exit go to the behaviours of both sides; a destroyed collider
// sends Exit for the pairs it ends.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_detail;

void PhysicsWorld::Impl::UpdateTriggers() {
  ProfileScope profiled(ProfilePhase::Triggers);
  FindOverlappingPairs();
  QueueMessages();
  overlapping.swap(found);
  Dispatch();
}

// The broadphase's candidate pairs that overlap now, into `found`, sorted.
void PhysicsWorld::Impl::FindOverlappingPairs() {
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
}

// Compares `found` with the last step's pairs: new pairs enter, kept ones
// stay, lost ones exit.
void PhysicsWorld::Impl::QueueMessages() {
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

}  // namespace engine
