#pragma once
// TargetKinds: finds a stage's targets of each kind among its descendants
// (warts, hard wax, gold ore, worms, spiders, pimples), active ones only, in
// hierarchy order.
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace Velmora::TargetKinds {

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

void Collect(const engine::GameObject& root, ObjectList& ibos, ObjectList& katakusos, ObjectList& goldOres,
             ObjectList& worms, ObjectList& spiders, ObjectList& pimples);

}  // namespace Velmora::TargetKinds
