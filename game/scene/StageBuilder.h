#pragma once
// StageBuilder: the stage manager and its stage objects. Every stage object
// is read from assets/stages/<name>.json (see StageObjectLoader.h for the
// format), its targets built by TargetFactory inside the ear canal.
// The stage objects built are those the stage tables name, plus
// StageVIP01..StageVIP04.
#include <array>
#include <string>
#include <vector>

namespace Velmora {

struct SceneContext;

class StageBuilder {
 public:
  /// The stage tables, one per way of playing (single ears, groups of ears,
  /// the tool-and-skin gauge test).
  static constexpr std::array<const char*, 3> kTableNames = {"velmora", "velmora_multi", "velmora_AB11"};

  static void Build(SceneContext& context);
  /// Every stage object name the three stage tables and the VIP set need,
  /// in first-use order, without repeats.
  [[nodiscard]] static std::vector<std::string> StageObjectNames();
};

}  // namespace Velmora
