#pragma once
// HudBuilder: the stage's HUD on the main canvas — the level label, the
// progress display (StageProgressBuilder), the skip and start buttons and
// the tutorial finger — and the coin counter, which sits on the top canvas
// so that flying coins always land in sight.
namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class CoinUI;
class LevelUI;
class SkipUI;
class StageProgressUI;
class StartButton;
class TutorialFinger;
struct SceneContext;

/// What the HUD hands to the UIManager.
struct HudParts {
  engine::GameObject* root = nullptr;
  engine::CanvasGroup* group = nullptr;  // fades the whole HUD (the debug panel's "Hide UI")
  TutorialFinger* finger = nullptr;
  StageProgressUI* progress = nullptr;
  LevelUI* level = nullptr;
  SkipUI* skip = nullptr;
  StartButton* start = nullptr;
};

class HudBuilder {
 public:
  /// The "HUD" object filling `safeArea`, with its elements in draw order.
  static HudParts Build(engine::Transform& safeArea);
  /// The coin counter at the top right of `top`; adds "HudCoinIcon" (where
  /// flying coins land) to the context.
  static CoinUI& BuildCoinCounter(engine::Transform& top, SceneContext& context);

 private:
  static LevelUI& BuildLevel(engine::Transform& hud);
  static SkipUI& BuildSkip(engine::Transform& hud);
  static StartButton& BuildStart(engine::Transform& hud);
  static TutorialFinger& BuildFinger(engine::Transform& hud);
};

}  // namespace Velmora
