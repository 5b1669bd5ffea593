#pragma once
// IToolSkin: the skin interface every tool implements. A tool keeps a list
// of skin objects (one shown at a time) and the index of the shown one;
// several tools keep further lists indexed by that index (their jaws, bits,
// beams). The skin enumerations only label indices; skins are addressed by
// plain index everywhere.
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
}

namespace Velmora {

enum class CottonSwabSkin { Default = 0, Gold = 1, Stick = 2 };
enum class BugTweezersSkin { Default = 0 };
enum class DisinfectSkin { Default = 0 };
enum class DrillToolSkin { Default = 0 };
enum class EarHairCutterSkin { Default = 0 };
enum class LaserTherapyToolSkin { Default = 0 };

class IToolSkin {
 public:
  virtual ~IToolSkin() = default;
  /// Hides every skin object, clamps `index` (below 0 or past the end: 0),
  /// stores it and shows that skin.
  virtual void SetSkin(int index) = 0;
  /// The next skin; the last is followed by skin 0.
  virtual void NextSkin() = 0;
  [[nodiscard]] virtual StageType GetStageType() const = 0;
  [[nodiscard]] virtual std::vector<engine::Ref<engine::GameObject>>& GetSkinGameObjests() = 0;
  /// Stops the tool's idle motion (blade or bit spin, the jaws' opening).
  virtual void UpdateStop() = 0;
};

}  // namespace Velmora
