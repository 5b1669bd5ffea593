#pragma once
// TargetFactory: builds one target of a named kind under a stage object, as
// the stage loader reads them from a stage object's description. Kinds:
//   "Prokuso", "ProkusoGold"  a group of flakes of soft wax (gold ones pay)
//   "Ibo", "IboGold"          a wart (a gold one pays on every burn)
//   "Earhair"                 a hair
//   "Katakuso"                a lump of hard wax (three break stages)
//   "GoldOre"                 a piece of gold ore (three break stages)
//   "Worm", "Spider"          bugs
//   "Pimple"                  a pimple (variant picks the kind: 0, 1 need
//                             two sprays, 2, 3, 4 are ripe and go at once)
//   "WarWaxDry"               a dry crumb the ear pick knocks loose
// The target's root carries the kind's tag and component and sits at the
// given local pose; its colliders are triggers on the IgnoreRaycast layer, so
// the tool controller's ray passes through them. Its visible size is about
// a quarter of a unit at scale 1, its contact volume a little larger, so a
// tool brought onto it with a mouse at 540 × 960 touches it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

struct TargetOptions {
  /// The ear is dark skin: warts take the dark ladder.
  bool blackEar = false;
  /// The kind's own choice (which kind of pimple); -1 picks by position.
  int variant = -1;
};

class TargetFactory {
 public:
  /// Builds a target of `kind` under `parent`. Throws ContentError for an
  /// unknown kind.
  static engine::GameObject& BuildTarget(std::string_view kind, engine::Transform& parent,
                                         const engine::Vector3& localPosition,
                                         const engine::Quaternion& localRotation = engine::Quaternion(1, 0, 0, 0),
                                         float scale = 1, const TargetOptions& options = {});
  /// Every kind BuildTarget accepts.
  [[nodiscard]] static const std::vector<std::string>& Kinds();
  /// Registers the materials the targets use (idempotent).
  static void RegisterMaterials();
};

}  // namespace Velmora
