#pragma once
// ClearUI: the result screen of a cleared stage. It shows the coins the
// stage pays, fills the skin gauge (the present box) and the tool gauge,
// hands over to the reveal screens when a gauge reaches 100 %, may ask for
// a store rating, and then offers the ways to take the reward: plainly,
// tripled through a rewarded ad, or through the bonus roulette. The first
// way taken wins (Triggered); taking it pays the coins and moves on to the
// next patient.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Velmora {

class ButtonGetCoin;
class ButtonGetRewordCoin;
class ButtonRewordRoulette;
class GameMaster;
class MoveCoin;
class MyStageManager;

class ClearUI : public engine::Behaviour {
 public:
  /// The name of the prefab that builds one flying coin (a MoveCoin).
  static constexpr const char* MoveCoinPrefabName = "MoveCoin";
  /// The tool gauge's fill at 100 %.
  static constexpr float ToolGaugeFullFill = 0.95f;

  // ---- Layout ----
  engine::Ref<engine::GameObject> _ResultPanel;
  engine::Ref<engine::GameObject> _ImageResultBase;
  engine::Ref<engine::GameObject> _ImageResultToolBarBase;
  engine::Ref<engine::GameObject> _PresentBox;
  engine::Ref<engine::Image> _ImageGaugeNewSkin;
  engine::Ref<engine::Text> _TextGaugeNewSkin;
  engine::Ref<engine::Image> _ImageGaugeItem;
  engine::Ref<engine::GameObject> _BarStageGift;
  engine::Ref<engine::GameObject> _IconQuestion;
  engine::Ref<engine::GameObject> _IconCotton;
  engine::Ref<engine::GameObject> _IconLaser;
  engine::Ref<engine::GameObject> _IconCutter;
  engine::Ref<engine::GameObject> _IconDrill;
  engine::Ref<engine::GameObject> _IconBugTweezers;
  engine::Ref<engine::GameObject> _IconDisinfect;
  engine::Ref<engine::GameObject> _IconCoin;
  engine::Ref<engine::Text> _CoinText;
  engine::Ref<engine::Text> _TextRewordCoin;
  engine::Ref<ButtonGetCoin> _ButtonContinue;
  engine::Ref<ButtonGetRewordCoin> _ButtonGetRewordCoin;
  engine::Ref<ButtonRewordRoulette> _ButtonRewordRoulette;
  /// The coin template: an inactive MoveCoin under this screen, copied for
  /// each flying coin (through the MoveCoin prefab) at its pose.
  engine::Ref<Velmora::MoveCoin> _MoveCoin;
  /// Where the flying coins fly (a layer above the HUD that stays up after
  /// this screen closes); the template's parent when unset.
  engine::Ref<engine::Transform> _MoveCoinLayer;
  engine::Ref<engine::GameObject> _ImageBoxBG;

  // ---- Run-time state ----
  bool Triggered = false;
  bool TappableGetCoin = false;
  /// The order in which the skin gauge hands out tool skins: (tool, skin).
  std::vector<std::pair<StageType, int>> Skins;

  ClearUI();

  /// Builds and plays the result sequence.
  void ShowResult();
  /// "+reward" and "+3 × reward".
  void UpdateCoinText();
  /// Launches reward / 10 flying coins within 0.5 s.
  void MoveCoin();
  [[nodiscard]] int MoveCoinCount() const;
  engine::Sequence UpgaugeNewSkin(int begin, int end, float duration);
  engine::Sequence UpgaugeNewTool(int begin, int end, float duration);
  /// Shows the icon of the tool the full tool gauge unlocks.
  void ShowIcon(StageType stageType);
  /// Brings up the reward choice (the roulette panel, or the two buttons).
  engine::Sequence FadeInButtons();

  // ---- Button actions ----
  void OnTriggerButtonGetCoin();
  void OnTriggerButtonGetRewordCoin();
  void OnTriggerButtonRewordRoulette();
  void OnSuccess();
  void OnSuccessSpin();
  void OnFailuer() {}

  /// Hides the screen (deactivates it).
  void Hide();
  /// The running result sequence (paused while a reveal shows).
  [[nodiscard]] const engine::Sequence& ResultSequence() const { return resultSequence_; }

 private:
  /// The gauges' values before and after this stage, read once at the start
  /// of the result.
  struct ResultGauges {
    bool merged = false;  // one combined tool-and-skin gauge
    int toolBegin = 0, toolEnd = 0;
    int skinBegin = 0, skinEnd = 0;
    int mergedBegin = 0, mergedEnd = 0;
    StageType newTool = StageType::None;  // what a full tool gauge unlocks
  };
  static ResultGauges ReadResultGauges(const GameMaster& gm, const MyStageManager& sm);
  // The phases of the result sequence, in order.
  void SetUpResultBoard(const ResultGauges& gauges);
  void AppendBoardPop(engine::Sequence& seq);
  void AppendSkinGauge(engine::Sequence& seq, const ResultGauges& gauges);
  void AppendToolGauge(engine::Sequence& seq, const ResultGauges& gauges);
  /// Pauses the result and shows the tool skin the full skin gauge gives.
  void RevealNewSkin();
  /// Pauses the result and shows the tool the full tool gauge unlocks.
  void RevealNewTool(StageType tool);
  void HideRewardButtons();
  /// Waits 0.125 s, pays the reward through the HUD, hides the screen and
  /// starts the walk to the next patient.
  void PayAndLeave();
  /// The reward of the current stage (0 when there is none).
  [[nodiscard]] int Reward() const;
  /// The callback a reveal calls when it ends: resumes the result, once.
  std::function<void()> ResumeOnce();

  engine::Sequence resultSequence_;
  engine::Vector3 resultBaseScale_{1};
  engine::Vector3 toolBarBaseScale_{1};
  engine::Vector3 presentBoxScale_{1};
  engine::Vector3 barStageGiftScale_{1};
};

}  // namespace Velmora
