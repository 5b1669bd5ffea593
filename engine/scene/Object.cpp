/*
 * Gives each Object a numbered slot on construction and hands the slot back on destruction. A free
 * list recycles slots, and a per-slot generation tells successive occupants apart. Both paths
 * update the live count and the scene revision.
 */
#include "engine/scene/Object.h"

namespace engine {
namespace {
size_t gLive = 0;
}

std::vector<ObjectRegistry::Entry>& ObjectRegistry::entries() {
  static std::vector<Entry> e(1);  // slot 0 is the null slot
  return e;
}

std::vector<uint32_t>& ObjectRegistry::freeSlots() {
  static std::vector<uint32_t> f;
  return f;
}

size_t ObjectRegistry::LiveCount() { return gLive; }

Object::Object() {
  auto& e = ObjectRegistry::entries();
  auto& f = ObjectRegistry::freeSlots();
  if (!f.empty()) {
    slot_ = f.back();
    f.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(e.size());
    e.push_back({});
  }
  auto& entry = e[slot_];
  // A slot's first object gets 1, its destruction leaves 2, and the next object gets 3.
  entry.generation += 1;
  entry.object = this;
  generation_ = entry.generation;
  ++gLive;
  ObjectRegistry::BumpSceneRevision();
}

Object::~Object() {
  auto& e = ObjectRegistry::entries();
  auto& entry = e[slot_];
  entry.object = nullptr;
  entry.generation += 1;  // every Ref to this slot now reads null
  ObjectRegistry::freeSlots().push_back(slot_);
  --gLive;
  ObjectRegistry::BumpSceneRevision();
}

}  // namespace engine
