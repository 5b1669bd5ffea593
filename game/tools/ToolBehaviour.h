#pragma once
// ToolBehaviour: what the six tools share — the skin list and its index, the
// lamp mount, and the common skin rule. A tool adds its own reaction to a
// skin change in AfterSetSkin (the tweezers open, the laser's beam goes off).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/tools/IGetPointLightPositionObject.h"
#include "game/tools/IToolSkin.h"

namespace engine {
class GameObject;
}

namespace Velmora {

class ToolBehaviour : public engine::Behaviour, public IToolSkin, public IGetPointLightPositionObject {
 public:
  std::vector<engine::Ref<engine::GameObject>> ToolSkins;
  int SkinIndex = 0;
  engine::Ref<engine::GameObject> _PointLightPositionObject;

  void SetSkin(int index) override;
  void NextSkin() override;
  [[nodiscard]] std::vector<engine::Ref<engine::GameObject>>& GetSkinGameObjests() override { return ToolSkins; }
  void UpdateStop() override {}
  [[nodiscard]] engine::GameObject* GetPointLightPositionObject() const override;

  /// The entry of a per-skin list for the current skin, or null when the
  /// list is shorter.
  template <class T>
  [[nodiscard]] T* PerSkin(const std::vector<engine::Ref<T>>& list) const {
    return SkinIndex >= 0 && SkinIndex < static_cast<int>(list.size()) ? list[SkinIndex].get() : nullptr;
  }

 protected:
  virtual void AfterSetSkin() {}
};

}  // namespace Velmora
