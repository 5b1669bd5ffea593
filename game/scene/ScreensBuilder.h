#pragma once
// ScreensBuilder: every screen of the stage and of the rewards as widgets on
// the main canvas — the HUD (coin counter, level label, progress display,
// skip and start buttons, tutorial finger, loading spinner, development
// panel), the retry screen, the clear screen with its gauges and reward
// buttons, the roulette panel, the new-tool / tool-skin and clinic-room item
// reveals with their 3D previews, the VIP offer — and the UIManager that
// holds them. Laid out for a 540 × 960 portrait screen inside the safe area.
//
// Shared objects it adds to the SceneContext: "UIManager", "ScreensCanvas"
// (the canvas of the reward screens, above the HUD and the room screens),
// "HudCoinIcon" (where flying coins land), "RevealStage" (the root of the
// reveal previews). RoomBuilder hands its own screens to the UIManager.
namespace Velmora {

struct SceneContext;

class ScreensBuilder {
 public:
  static void Build(SceneContext& context);
  /// Registers the flying-coin prefab (idempotent); Build calls it.
  static void RegisterPrefabs();
};

}  // namespace Velmora
