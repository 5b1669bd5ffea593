/*
 * Connects the scene name to a function that runs the five builders on a fresh SceneContext and
 * then the wiring steps they queued.
 */
#include "game/scene/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/scene/ClinicBuilder.h"
#include "game/scene/RoomBuilder.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ScreensBuilder.h"
#include "game/scene/StageBuilder.h"
#include "game/scene/ToolsBuilder.h"
#include "game/ui/VelmoraPreAdsDialogAnimation.h"

namespace Velmora {

void GameScene::Register(engine::Engine& engine, GameSceneOptions options) {
  // The options are captured by value because loads happen after this call has returned.
  engine.scenes().Register(SceneName, [options](engine::Scene&) { Build(options); });
  // The pre-ads dialog the game's ad settings name, for the ad manager.
  VelmoraPreAdsDialogAnimation::RegisterPrefab();
}

void GameScene::Build(const GameSceneOptions& options) {
  SceneContext context;
  context.options = options;
  BuildInto(context);
}

void GameScene::BuildInto(SceneContext& context) {
  ClinicBuilder::Build(context);
  StageBuilder::Build(context);
  ToolsBuilder::Build(context);
  ScreensBuilder::Build(context);
  RoomBuilder::Build(context);
  // Wirings run last, so a step can look up objects from any builder, whatever the builders'
  // order.
  for (auto& step : context.wirings) step(context);
}

}  // namespace Velmora
