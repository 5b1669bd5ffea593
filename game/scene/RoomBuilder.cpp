#include "game/scene/RoomBuilder.h"

#include "game/scene/SceneContext.h"

namespace Velmora {

void RoomBuilder::Build(SceneContext&) {}

}  // namespace Velmora
