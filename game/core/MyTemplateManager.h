#pragma once
// MyTemplateManager: the effect templates instantiated at run time, held as
// the names of engine prefabs.
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "sdk/core/SingletonComponent.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class MyTemplateManager : public Tidekit::SingletonComponent<MyTemplateManager> {
 public:
  static constexpr std::string_view ClassName = "MyTemplateManager";

  std::string ConfettiBlastRainbowTemplate;    ///< where a tool step ends
  std::string DustDirtyPoofTemplate;           ///< nothing shows it
  std::string CoinEffectTemplate;              ///< a gold wart burnt
  std::string BuyFurnitureTemplate;            ///< a room item bought
  std::string ClinicRoomSkinKirakiraTemplate;  ///< a room item upgraded

  /// A copy of a template at a world pose (null when the name is unknown).
  static engine::GameObject* Create(const std::string& templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, engine::Transform* parent = nullptr);
};

}  // namespace Velmora
