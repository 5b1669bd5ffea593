#pragma once
// StageBuilder: the stage manager and its stage objects. Every stage object
// is read from assets/stages/<name>.json (see StageObjectLoader.h for the
// format), its targets built by TargetFactory inside the ear canal.
//
// A load of the scene plays one stage (or one group of ears), so it builds
// only the stage objects that load can meet (StageObjectNamesForLoad); any
// other stage object a row names is built the first time the stage manager
// looks for it, the same way, so every stage of the tables stays playable.
#include <array>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Velmora {

struct SceneContext;
class MyStageManager;
class Stage;

class StageBuilder {
 public:
  /// The stage tables, one per way of playing (single ears, groups of ears,
  /// the tool-and-skin gauge test).
  static constexpr std::array<const char*, 3> kTableNames = {"velmora", "velmora_multi", "velmora_AB11"};

  static void Build(SceneContext& context);
  /// Every stage object name the three stage tables and the VIP set need,
  /// in first-use order, without repeats.
  [[nodiscard]] static std::vector<std::string> StageObjectNames();
  /// The stage objects a load with the saved stage number `stageNum` can
  /// meet, whichever table it plays: in each table the row of that number,
  /// the further ears of its group and the row after them (the next ear is
  /// looked up there), and the VIP stages when `vipPossible`. In the order
  /// of StageObjectNames.
  [[nodiscard]] static std::vector<std::string> StageObjectNamesForLoad(int stageNum, bool vipPossible);
  /// Whether the load may bring in a VIP customer: a current row of one of
  /// the tables that offers one (VIP value above 0, or 0 while the run has
  /// not yet made its start-of-play VIP choice).
  [[nodiscard]] static bool VipPossible(int stageNum, bool startVipDone);
  /// Builds the stage object `name` under the stage manager; null, with
  /// the reason kept in the manager's StageObjectErrors, when its layout is
  /// missing or broken.
  static Stage* BuildStageObject(MyStageManager& manager, const std::string& name);
};

}  // namespace Velmora
