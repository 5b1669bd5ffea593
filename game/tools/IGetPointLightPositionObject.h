#pragma once
// IGetPointLightPositionObject: where a tool carries the lamp in dark stages.
namespace engine {
class GameObject;
}

namespace Velmora {

class IGetPointLightPositionObject {
 public:
  virtual ~IGetPointLightPositionObject() = default;
  /// The lamp's mount point on the tool (null when the tool has none).
  [[nodiscard]] virtual engine::GameObject* GetPointLightPositionObject() const = 0;
};

}  // namespace Velmora
