#pragma once
// GameScene: the scene "Game", in which every stage is played. Registering
// it gives the engine's SceneManager the builder; loading it (again, for
// every stage) builds the whole scene in the order SceneContext.h gives.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace Velmora {

struct SceneContext;

/// Run-wide choices the application makes before the first load; unset
/// values leave the game master's settings (assets/Settings/GameMaster.json).
struct GameSceneOptions {
  /// On whenever the remote-configuration service has somewhere to fetch from.
  std::optional<bool> useRemoteConfig;
  std::optional<bool> developMode;
};

class GameScene {
 public:
  static constexpr const char* SceneName = "Game";

  /// Registers the scene "Game" with the engine's scene manager, every load
  /// of it built with `options`, and the pre-ads dialog template the game's
  /// ad settings name with the engine's prefabs.
  static void Register(engine::Engine& engine, GameSceneOptions options = {});
  /// Builds the scene into the scene being loaded (the registered builder).
  static void Build(const GameSceneOptions& options = {});
  /// The builders' order, exposed for tests: runs every builder and wiring
  /// step on `context`.
  static void BuildInto(SceneContext& context);
};

}  // namespace Velmora
