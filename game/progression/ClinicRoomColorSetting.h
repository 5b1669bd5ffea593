#pragma once
// ClinicRoomColorSetting: the list of the room's materials, kept together in
// the scene so their colours can be tuned in one place.
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Velmora {

class ClinicRoomColorSetting : public engine::Behaviour {
 public:
  std::vector<engine::MaterialPtr> _Materials;
};

}  // namespace Velmora
