#pragma once
// ScreensBuilder: puts every screen of the stage and of the rewards on its
// canvas and hands them to the UIManager it makes — the HUD (coin counter,
// level label, progress display, skip and start buttons, tutorial finger,
// development panel), the loading and retry screens, the clear screen, the
// roulette, the new-tool / tool-skin and clinic-room item reveals with their
// 3D previews and the VIP offer. Each screen is laid out by its own builder
// in game/scene/screens/ for a 540 × 960 portrait screen inside the safe area.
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
