#pragma once
// RouletPanel: the bonus roulette of the clear screen. The wheel idles; the
// player either takes the plain reward or watches a rewarded ad to stop the
// wheel on a multiplier of 2, 3, 5 or 10 for the stage's coins. The first
// choice wins.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Velmora {

class RouletCircles;
class RouletteResult;
class ButtonRewordRoulette;
class ButtonGetCoin;

class RouletPanel : public engine::Behaviour {
 public:
  engine::Ref<RouletCircles> _RouletCircles;
  engine::Ref<engine::GameObject> _ButtonSpin;
  engine::Ref<ButtonRewordRoulette> _ButtonStop;
  engine::Ref<ButtonGetCoin> _ButtonGetCoin;
  engine::Ref<RouletteResult> _RouletteResult;
  engine::Ref<engine::Text> _CoinText;

  bool Triggered = false;
  engine::Sequence RotateSequence;

  /// Idle spin, hidden badge and buttons, then the stop button (0.5 s) and
  /// the take-coins button fading in (1.5 s).
  void Show();
  void Hide();
  /// "+reward".
  void UpdateCoinText();

  // ---- Button actions ----
  void ButtonStopRouletteTrigger();
  void ButtonGetCoinTrigger();
  void OnSuccessSpin();
  void OnFailuer() {}

  /// Draws the multiplier and stops the wheel on it, then pays.
  void SpinRouletCircles();
  /// 2 (30 %), 3 (50 %), 5 (10 %) or 10 (10 %).
  [[nodiscard]] static int GetMulti();
  /// The multiplier of a draw r in 0..9.
  [[nodiscard]] static int MultiFor(int r);
  /// Waits 0.125 s, pays the multiplied reward, leaves the clear screen.
  engine::Sequence RouletteSpinCallback(int multi);
};

}  // namespace Velmora
