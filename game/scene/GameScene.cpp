#include "game/scene/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/scene/ClinicBuilder.h"
#include "game/scene/SceneContext.h"
#include "game/scene/StageBuilder.h"

// The other builders join as they land in the tree.
#if __has_include("game/scene/ToolsBuilder.h")
#include "game/scene/ToolsBuilder.h"
#define VELMORA_HAS_TOOLS_BUILDER 1
#endif
#if __has_include("game/scene/ScreensBuilder.h")
#include "game/scene/ScreensBuilder.h"
#define VELMORA_HAS_SCREENS_BUILDER 1
#endif
#if __has_include("game/scene/RoomBuilder.h")
#include "game/scene/RoomBuilder.h"
#define VELMORA_HAS_ROOM_BUILDER 1
#endif

namespace Velmora {

void GameScene::Register(engine::Engine& engine) {
  engine.scenes().Register(SceneName, [](engine::Scene&) { Build(); });
}

GameSceneOptions& GameScene::Options() {
  static GameSceneOptions options;
  return options;
}

void GameScene::Build() {
  SceneContext context;
  BuildInto(context);
}

void GameScene::BuildInto(SceneContext& context) {
  ClinicBuilder::Build(context);
  StageBuilder::Build(context);
#ifdef VELMORA_HAS_TOOLS_BUILDER
  ToolsBuilder::Build(context);
#endif
#ifdef VELMORA_HAS_SCREENS_BUILDER
  ScreensBuilder::Build(context);
#endif
#ifdef VELMORA_HAS_ROOM_BUILDER
  RoomBuilder::Build(context);
#endif
  for (auto& step : context.wirings) step(context);
}

}  // namespace Velmora
