#pragma once
// Prefabs: named functions that build an object tree, instantiated on demand.
// (Skeleton: filled in with the resources module.)
namespace engine {

class Prefabs {
 public:
  Prefabs() = default;
};

}  // namespace engine
