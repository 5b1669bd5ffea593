#pragma once
// Base of everything in a scene (game objects and components). Each object
// holds a versioned slot in the registry, so an engine::Ref to it can tell,
// cheaply and safely, when it has been destroyed.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  /// Unique among the objects alive in this process.
  [[nodiscard]] uint64_t InstanceId() const { return (static_cast<uint64_t>(generation_) << 32) | slot_; }
  [[nodiscard]] uint32_t slot() const { return slot_; }
  [[nodiscard]] uint32_t generation() const { return generation_; }

 protected:
  std::string name_;

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

/// Slot table behind Ref<T>. Main thread only.
class ObjectRegistry {
 public:
  [[nodiscard]] static Object* Resolve(uint32_t slot, uint32_t generation) {
    auto& e = entries();
    if (slot == 0 || slot >= e.size()) return nullptr;
    const Entry& entry = e[slot];
    return entry.generation == generation ? entry.object : nullptr;
  }
  [[nodiscard]] static size_t LiveCount();
  /// A counter that moves on every change to the scene that queries keep
  /// answers for: an object or component made or destroyed, a pose or a
  /// parent set, an object (de)activated, a behaviour switched. Caches of
  /// what the scene looks like compare it to tell whether they are current.
  [[nodiscard]] static uint64_t SceneRevision() { return sceneRevision_; }
  /// Moves the counter on and returns the new value.
  static uint64_t BumpSceneRevision() { return ++sceneRevision_; }
  /// A counter that moves whenever the order of the scene's tree may have
  /// changed: an object made or destroyed, a parent or sibling index set.
  [[nodiscard]] static uint64_t HierarchyRevision() { return hierarchyRevision_; }
  static void BumpHierarchyRevision() {
    ++hierarchyRevision_;
    ++sceneRevision_;
  }
  /// A counter that moves whenever an object's activity in the hierarchy
  /// may have flipped: an object (de)activated or given another parent.
  [[nodiscard]] static uint64_t ActivityRevision() { return activityRevision_; }
  static void BumpActivityRevision() { ++activityRevision_; }

 private:
  friend class Object;
  struct Entry {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  static std::vector<Entry>& entries();
  static std::vector<uint32_t>& freeSlots();
  static inline uint64_t sceneRevision_ = 1;
  static inline uint64_t hierarchyRevision_ = 1;
  static inline uint64_t activityRevision_ = 1;
};

}  // namespace engine
