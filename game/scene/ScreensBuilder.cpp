#include "game/scene/ScreensBuilder.h"

#include "game/scene/SceneContext.h"

namespace Velmora {

void ScreensBuilder::RegisterPrefabs() {}

void ScreensBuilder::Build(SceneContext&) { RegisterPrefabs(); }

}  // namespace Velmora
