#pragma once
// engine::Ref<T>: a checked weak handle to an Object (or to an interface that
// an Object implements). It reads as null once its object is destroyed, so a
// callback that outlives its target sees null instead of freed memory.
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr) { Reset(ptr); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  void Reset(T* ptr = nullptr) {
    if (ptr == nullptr) {
      slot_ = generation_ = 0;
      return;
    }
    const Object* obj;
    if constexpr (std::is_base_of_v<Object, T>) {
      obj = ptr;
    } else {
      obj = dynamic_cast<const Object*>(ptr);
    }
    slot_ = obj ? obj->slot() : 0;
    generation_ = obj ? obj->generation() : 0;
  }

  /// The object, or null when it was destroyed (or never set).
  [[nodiscard]] T* get() const {
    Object* obj = ObjectRegistry::Resolve(slot_, generation_);
    if (obj == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(obj);
    } else {
      return dynamic_cast<T*>(obj);
    }
  }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] bool IsAlive() const { return get() != nullptr; }
  /// @warning asserts in debug builds when the object is gone.
  T* operator->() const {
    T* p = get();
    assertAlive(p);
    return p;
  }
  T& operator*() const {
    T* p = get();
    assertAlive(p);
    return *p;
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.slot_ == b.slot_ && a.generation_ == b.generation_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static void assertAlive(T* p);
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

[[noreturn]] void RefDereferencedAfterDestroy();

template <class T>
void Ref<T>::assertAlive(T* p) {
  if (p == nullptr) RefDereferencedAfterDestroy();
}

}  // namespace engine
