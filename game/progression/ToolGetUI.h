#pragma once
// ToolGetUI: the buttons and texts of the new-tool and tool-skin reveal,
// over NewToolView. A new tool is only shown (taking it and letting it go
// both go back to the clear screen); a tool skin is won only by watching a
// rewarded ad, and letting it go passes it over for good.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Velmora {

class ButtonGetIt;
class ButtonLoseIt;
class TapToContinue;

class ToolGetUI : public engine::Behaviour {
 public:
  /// Seconds between the take button's fade-in and the lose-it button's.
  static constexpr float LoseItDelay = 1.2f;

  engine::Ref<engine::GameObject> _ToolsGroup;
  engine::Ref<engine::GameObject> _SkinsGroup;
  engine::Ref<engine::GameObject> _ToolMessageForMergeGauge;
  engine::Ref<engine::GameObject> _SkinMessageForMergeGauge;
  engine::Ref<engine::Text> _TextNewTool;
  engine::Ref<engine::Text> _TextUnlocked;
  engine::Ref<engine::Text> _TextBonusCoin;
  engine::Ref<engine::GameObject> _CoinImage;
  engine::Ref<TapToContinue> _TapToContinue;
  engine::Ref<ButtonGetIt> _ButtonGetItTool;
  engine::Ref<ButtonLoseIt> _ButtonLoseItTool;
  engine::Ref<ButtonGetIt> _ButtonGetItTool_Free;
  engine::Ref<ButtonGetIt> _ButtonGetIt;
  engine::Ref<ButtonLoseIt> _ButtonLoseIt;

  bool Tapable = false;
  bool TapableLoseIt = false;
  std::function<void()> OnClickContinueCallback;
  StageType ToolSkinStageType = StageType::None;
  int ToolSkinIndex = 0;

  /// The reveal's tool buttons start hidden; done when the screen first
  /// wakes, before a reveal fades them in.
  void Awake() override;

  /// The new-tool texts (and the single-gauge message).
  void SetTools();
  /// The tool-skin texts; remembers the skin on offer.
  void SetSkins(StageType stageType, int skinIndex);
  /// Take (after an ad) then lose-it, or only the free take.
  engine::Sequence FadeInButtons();
  engine::Sequence FadeInSkinButtons();
  /// Leaves the reveal: camera back, clear screen shown, the callback run.
  /// A second call while nothing is shown does nothing.
  void Next();

  // ---- Button actions ----
  void OnTriggerGetItTool();
  void OnTriggerLoseItTool();
  void OnTriggerGetItToolFree();
  void OnTriggerGetIt();
  void OnTriggerLoseIt();
  void OnClickContinue();

  /// Marks the reveal as shown (NewToolView calls it); Next only acts then.
  void BeginReveal() { revealing_ = true; }

 private:
  bool revealing_ = false;
};

}  // namespace Velmora
