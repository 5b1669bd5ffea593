#pragma once
// NewToolView: the 3D preview of a reveal — a new tool, or a tool in a new
// skin — turning on a rotating shine, with a confetti shower. The main
// camera moves to CameraPos while it shows; ToolGetUI carries the buttons.
#include <functional>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class ParticleEffect;
}  // namespace engine

namespace Velmora {

class NewToolView : public engine::Behaviour {
 public:
  /// Preview objects; each tool preview carries the tool's IToolSkin.
  engine::Ref<engine::GameObject> _CottonSwab;
  engine::Ref<engine::GameObject> _LaserTherapyTool;
  engine::Ref<engine::GameObject> _EarHairCutter;
  engine::Ref<engine::GameObject> _DrillTool;
  engine::Ref<engine::GameObject> _BugTweezers;
  engine::Ref<engine::GameObject> _Disinfect;
  engine::Ref<engine::GameObject> _CoinTool;  ///< the coin bundle of the coin bonus
  engine::Ref<engine::GameObject> _ShineBG;
  engine::Ref<engine::ParticleEffect> _ConfettiShower;

  /// Degrees per second the model turns (the shine a quarter of that).
  float AngleSpeed = 90.0f;
  /// Where the main camera is while the reveal shows.
  engine::Vector3 CameraPos{1.0f, 1.6f, 27.0f};
  /// The coin bonus sets the stage's reward to this.
  static constexpr int BonusCoin = 300;
  static constexpr float PopDuration = 0.5f;

  engine::Ref<engine::GameObject> SelectedTool;
  bool EnabledUpdate = false;

  /// Reveals the tool of `stageType` in its first skin (Coin: the coin
  /// bonus); `callback` runs once when the reveal is left. A type without a
  /// preview reveals nothing and calls `callback` at once, so the caller
  /// never waits for ever.
  void StartViewNewTool(StageType stageType, std::function<void()> callback);
  /// Reveals skin `skinIndex` of the tool of `stageType`, standing still;
  /// a type without a preview calls `callback` at once.
  void StartViewToolSkin(StageType stageType, int skinIndex, std::function<void()> callback);
  /// Hides every preview (the tweezers and the spray too, so that a second
  /// reveal in a scene never shows two models).
  void HideAllTool();
  /// The preview of a stage type, or null (Pick, None; Coin unless `withCoin`).
  [[nodiscard]] engine::GameObject* Preview(StageType stageType, bool withCoin) const;

  void Update() override;

 private:
  /// Steps shared by both reveals once the preview is chosen and skinned.
  void Present(engine::GameObject& preview, std::function<void()> callback, bool skinButtons);
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> layoutScales_;
};

}  // namespace Velmora
