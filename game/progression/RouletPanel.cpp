/*
 * Runs the roulette from idle spin to payout. Show starts an endless turn and brings in the two
 * buttons. A successful ad leads through OnSuccessSpin to SpinRouletCircles, which stops the
 * wheel, shows the badge and pays, while ButtonGetCoinTrigger leaves the plain reward to the clear
 * screen. Triggered is set by whichever comes first and blocks the other.
 */
#include "game/progression/RouletPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/SceneChange.h"
#include "game/core/Stage.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/ClearUI.h"
#include "game/progression/CoinUI.h"
#include "game/progression/RouletCircles.h"
#include "game/progression/RouletteResult.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

using screens::SetActive;

constexpr float kStopButtonDelay = 0.5f;
// Counted from the stop button, not from Show: 0.5 + 1.0 puts the take-coins button at 1.5 s.
constexpr float kGetCoinDelay = 1.0f;
constexpr float kRoulettePayDelay = 0.125f;

Velmora::ClearUI* Clear() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->ClearUI() : nullptr;
}

}  // namespace

// Of the ten draws, 0 to 2 give 2, the single draws 3 and 4 give 5 and 10, and the five draws 5 to
// 9 give 3.
int RouletPanel::MultiFor(int r) {
  if (r <= 2) return 2;
  if (r == 3) return 5;
  if (r == 4) return 10;
  return 3;
}

int RouletPanel::GetMulti() { return MultiFor(engine::Engine::Current().random().Range(0, 10)); }

void RouletPanel::UpdateCoinText() {
  GameMaster* gm = GameMaster::Instance();
  Velmora::Stage* s = gm ? gm->Stage() : nullptr;
  if (engine::Text* t = _CoinText.get()) t->text = screens::Plus(s ? s->StageClearCoin : 0);
}

void RouletPanel::Show() {
  // An idle spin left from an earlier Show is ended first, or two loops would turn the same wheel.
  RotateSequence.Kill();
  RotateSequence = engine::Sequence::Create();
  if (RouletCircles* wheel = _RouletCircles.get()) RotateSequence.Append(wheel->InitialSpin());
  RotateSequence.SetLoops(-1).SetTarget(this).Play();

  UpdateCoinText();
  if (RouletteResult* badge = _RouletteResult.get()) badge->Hide();
  SetActive(_ButtonStop, false);
  SetActive(_ButtonGetCoin, false);
  gameObject().SetActive(true);

  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendInterval(kStopButtonDelay);
  seq.AppendCallback(engine::WeakCall(this, [](RouletPanel& p) {
    if (ButtonRewordRoulette* stop = p._ButtonStop.get()) stop->Show();
  }));
  seq.AppendInterval(kGetCoinDelay);
  seq.AppendCallback(engine::WeakCall(this, [](RouletPanel& p) {
    if (ButtonGetCoin* take = p._ButtonGetCoin.get()) take->FadeIn();
  }));
  seq.SetTarget(this);
}

void RouletPanel::Hide() { gameObject().SetActive(false); }

void RouletPanel::ButtonStopRouletteTrigger() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm || Triggered) return;
  // Triggered stays false until the ad succeeds, so a failed ad changes nothing: the wheel idles
  // on and both choices remain open.
  gm->ShowRewardVideo(GameMaster::RewardSpinRoulette, engine::WeakCall(this, &RouletPanel::OnSuccessSpin),
                      engine::WeakCall(this, &RouletPanel::OnFailuer));
}

void RouletPanel::OnSuccessSpin() {
  // The test is repeated here because the choice may have been made while the ad was pending; a
  // second success must not spin and pay again.
  if (Triggered) return;
  Triggered = true;
  SetActive(_ButtonStop, false);
  RotateSequence.Pause();
  // The idle spin loops for ever, so it has to end before the stopping spin takes over the wheel's
  // rotation.
  RotateSequence.Kill();
  SpinRouletCircles();
}

void RouletPanel::SpinRouletCircles() {
  const int multi = GetMulti();
  SetActive(_ButtonSpin, false);
  engine::Sequence seq = engine::Sequence::Create();
  if (RouletCircles* wheel = _RouletCircles.get()) seq.Append(wheel->Spin(multi));
  // Show runs now, while the sequence is being built: the badge is active at once but at scale 0.
  // Its sound, the multiplication and the pop wait until the wheel has stopped.
  if (RouletteResult* badge = _RouletteResult.get()) seq.Append(badge->Show(multi));
  seq.AppendCallback(engine::WeakCall(this, [multi](RouletPanel& p) {
    if (Velmora::ClearUI* clear = Clear()) SetActive(clear->_ButtonContinue, true);
    p.Hide();
    p.RouletteSpinCallback(multi);
  }));
  seq.SetTarget(this);
}

engine::Sequence RouletPanel::RouletteSpinCallback(int /*multi*/) {
  // The reward is already multiplied (RouletteResult::Show).
  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendInterval(kRoulettePayDelay);
  // Everything is looked up when the delay ends, and the panel, hidden by then, is not needed.
  // StageClearCoin already holds the multiplied reward; without a stage the amount is 0.
  seq.AppendCallback([] {
    GameMaster* gm = GameMaster::Instance();
    Velmora::Stage* s = gm ? gm->Stage() : nullptr;
    UIManager* ui = UIManager::Instance();
    if (Velmora::CoinUI* coins = ui ? ui->CoinUI() : nullptr) coins->AddCoin(s ? s->StageClearCoin : 0);
    if (Velmora::ClearUI* clear = Clear()) clear->Hide();
    if (gm)
      if (Velmora::SceneChange* sc = gm->SceneChange()) sc->FadeOutHumanToNext();
  });
  return seq;
}

void RouletPanel::ButtonGetCoinTrigger() {
  Velmora::ClearUI* clear = Clear();
  // Like the clear screen's own take-coins button, this one takes no tap
  // before it has faded in.
  if (Triggered || !clear || !clear->TappableGetCoin) return;
  Triggered = true;
  SetActive(clear->_ButtonContinue, true);
  Hide();
  // The clear screen's own action does the paying, so the plain reward follows the same path from
  // either button.
  clear->OnTriggerButtonGetCoin();
}

}  // namespace Velmora
