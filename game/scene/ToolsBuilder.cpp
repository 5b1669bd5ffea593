#include "game/scene/ToolsBuilder.h"

#include "game/scene/SceneContext.h"

namespace Velmora {

void ToolsBuilder::Build(SceneContext&) {}

}  // namespace Velmora
