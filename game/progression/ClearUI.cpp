/*
 * Runs the stage's result screen as one long sequence, from the fanfare to the payout. ShowResult
 * reads the gauge values once, saves the layout scales and appends the board's pop, the gauges,
 * any reveals and the reward buttons. A reveal pauses resultSequence_ and hands NewToolView a
 * ResumeOnce callback that lets it go on. The reward choice then ends in PayAndLeave, directly or
 * after a video, or goes on to the roulette panel. Triggered is the latch shared by these endings:
 * the first one to set it wins.
 */
#include "game/progression/ClearUI.h"

#include "sdk/services/RateManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/core/MyStageManager.h"
#include "game/core/SceneChange.h"
#include "game/core/Stage.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/CoinUI.h"
#include "game/progression/MoveCoin.h"
#include "game/progression/NewToolView.h"
#include "game/progression/RouletPanel.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

using screens::SetActive;

// With two gauges and no reveal, the skin gauge starts 1.5 + 0.5 + 0.5 + 0.25 = 2.75 s after
// ShowResult, the tool gauge at 3.375 s, and the buttons come at 4 s.
constexpr float kSetUpDelay = 1.5f;
constexpr float kPopDelay = 0.5f;
constexpr float kPopDuration = 0.5f;
constexpr float kGaugeDelay = 0.25f;
constexpr float kGaugeDuration = 0.5f;
constexpr float kToolBarPopDuration = 0.25f;
constexpr float kRevealDelay = 0.5f;
constexpr float kToolGaugeDelay = 0.125f;
constexpr float kIconHold = 1.5f;
constexpr float kButtonsDelay = 0.125f;
constexpr float kRouletteDelay = 0.5f;
constexpr float kContinueDelay = 1.0f;
constexpr float kPayDelay = 0.125f;
constexpr float kPresentBoxDrop = 150.0f;
constexpr float kPresentBoxGrow = 1.25f;
constexpr float kGiftGrow = 1.5f;
constexpr float kGiftGrowDuration = 0.75f;
constexpr int kCoinsPerFlyingCoin = 10;
constexpr float kCoinLaunchWindow = 0.5f;

// The rating dialog belongs to the SDK's store services, which decide
// whether it is time to ask; the result goes on either way.
void AskForStoreRating() { Tidekit::Store::Rate::RateManager::Instance().ShowRateDialog(false); }

Velmora::Stage* CurrentStage() {
  GameMaster* gm = GameMaster::Instance();
  return gm ? gm->Stage() : nullptr;
}

void StartWalkToNextPatient() {
  if (GameMaster* gm = GameMaster::Instance())
    if (Velmora::SceneChange* sc = gm->SceneChange()) sc->FadeOutHumanToNext();
}

// Makes one flying coin: a copy of the template at its place on the screen,
// on `layer`, flying to the template's landing point.
void LaunchCoin(Velmora::MoveCoin& tmpl, engine::Transform* layer) {
  // Without a layer the copy goes beside the template, under the same parent.
  engine::Transform* parent = layer ? layer : tmpl.transform().parent();
  engine::GameObject* copy = engine::Prefab::Instantiate(ClearUI::MoveCoinPrefabName, parent);
  if (!copy) return;
  auto* rect = copy->GetComponent<engine::RectTransform>();
  auto* from = tmpl.gameObject().GetComponent<engine::RectTransform>();
  if (rect && from) {
    // Template and layer may have different parents, so the place is carried over in screen space.
    // The copy is first put at its anchor's origin and measured there; the difference, divided by
    // the canvas scale, becomes its offset. Template at (900, 600), copy at (100, 0), scale 2: the
    // offset is (400, 300).
    rect->anchorMin = rect->anchorMax = engine::Vector2(0, 0);
    rect->pivot = from->pivot;
    rect->sizeDelta = from->size();
    rect->anchoredPosition = engine::Vector2(0, 0);
    const engine::Vector2 here = rect->screenPosition();
    const engine::Vector2 there = from->screenPosition();
    const float scale = rect->canvas() ? rect->canvas()->scaleFactor() : 1.0f;
    rect->anchoredPosition = (there - here) / scale;
  }
  copy->transform().set_localRotation(tmpl.transform().localRotation());
  copy->SetActive(true);
  if (auto* coin = copy->GetComponent<Velmora::MoveCoin>()) {
    // The landing point must be handed over before Move starts the flight.
    coin->_MoveEndPositionObject = tmpl._MoveEndPositionObject;
    if (!coin->_RectTransform) coin->_RectTransform = rect;
    coin->Move();
  }
}

// The coin flight: coin i leaves at i × (0.5 s / count), so all are out
// within half a second; several leave in one frame when they are many.
engine::Routine LaunchCoins(engine::Ref<Velmora::MoveCoin> tmpl, engine::Ref<engine::Transform> layer, int count) {
  // Needs a count above zero; MoveCoin returns early otherwise. For 50 coins the interval is 0.01
  // s, so at 60 frames a second coin 0 leaves at once, coin 1 in the next frame, and coins 2 and 3
  // in the one after.
  const double interval = kCoinLaunchWindow / static_cast<double>(count);
  double elapsed = 0;
  int launched = 0;
  while (launched < count) {
    // Fetched again after each frame, because the template can go away while the routine waits;
    // the remaining coins are then dropped.
    Velmora::MoveCoin* t = tmpl.get();
    if (!t) co_return;
    // The tiny margin keeps a rounding error from holding a due coin back for a frame.
    while (launched < count && launched * interval <= elapsed + 1e-9) {
      LaunchCoin(*t, layer.get());
      ++launched;
    }
    if (launched >= count) co_return;
    co_yield engine::Wait::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
}

}  // namespace

// The order in which skins are handed out, as pairs of tool and skin index. RevealNewSkin uses
// GameMaster::GetSkinIndex as the row: row 0 is Cotton's skin 3, row 4 is Cotton's skin 1.
// Changing the order changes which skin a given row reveals.
ClearUI::ClearUI()
    : Skins{{StageType::Cotton, 3},    {StageType::Cutter, 3}, {StageType::Laser, 3},
            {StageType::Drill, 3},     {StageType::Cotton, 1}, {StageType::Cutter, 1},
            {StageType::Laser, 1},     {StageType::Drill, 1},  {StageType::BugTweezers, 1},
            {StageType::Disinfect, 1}, {StageType::Cotton, 2}, {StageType::Cutter, 2},
            {StageType::Laser, 2},     {StageType::Drill, 2},  {StageType::BugTweezers, 2},
            {StageType::Disinfect, 2}} {}

int ClearUI::Reward() const {
  Velmora::Stage* s = CurrentStage();
  return s ? s->StageClearCoin : 0;
}

void ClearUI::UpdateCoinText() {
  // A reward of 20 puts 20 on the plain label and 60 on the reward label.
  const int reward = Reward();
  if (auto* t = _CoinText.get()) t->text = screens::Plus(reward);
  if (auto* t = _TextRewordCoin.get()) t->text = screens::Plus(reward * 3);
}

// Whole tens only: 57 coins send 5 flying, and fewer than 10 send none. A negative reward counts
// as zero.
int ClearUI::MoveCoinCount() const { return std::max(0, Reward()) / kCoinsPerFlyingCoin; }

void ClearUI::MoveCoin() {
  const int count = MoveCoinCount();
  if (count <= 0 || !_MoveCoin) return;
  // The coins keep flying after this screen closes: the routine runs on the
  // UI manager, and the copies fly on the template's layer.
  engine::Behaviour* host = UIManager::Instance();
  // Falls back to this screen when the UI manager can't run routines; if neither is active, no
  // coins fly.
  if (!host || !host->isActiveAndEnabled()) host = this;
  if (!host->isActiveAndEnabled()) return;
  host->StartRoutine(LaunchCoins(_MoveCoin, _MoveCoinLayer, count));
}

// Builds the bar's fill and the counting number as one sequence of the given length. The bar
// starts slowly while the number runs evenly, so they meet only at the ends: halfway from 40 to 60
// the number is about 50 and the bar at 45.
engine::Sequence ClearUI::UpgaugeNewSkin(int begin, int end, float duration) {
  engine::Sequence seq = engine::Sequence::Create();
  engine::Image* fill = _ImageGaugeNewSkin.get();
  if (fill) {
    fill->fillAmount = static_cast<float>(begin) / 100.0f;
    seq.Append(
        engine::tween::FillAmount(*fill, static_cast<float>(end) / 100.0f, duration).SetEase(engine::Ease::InQuad));
  }
  engine::Ref<engine::Text> label = _TextGaugeNewSkin;
  int shown = begin - 1;  // the first step shows the begin value
  auto count = engine::tween::Int(begin, end, duration, [label, shown](int value) mutable {
    // The tween may report the same number for several frames; text and vibration follow only a
    // change of value.
    if (value == shown) return;
    shown = value;
    if (engine::Text* t = label.get()) t->text = screens::Percent(value);
    screens::VibrateMedium();
  });
  count.SetEase(engine::Ease::Linear);
  // Join needs a tween to run beside, so without a bar the number is appended and still takes the
  // full duration.
  if (fill) {
    seq.Join(count);
  } else {
    seq.Append(count);
  }
  seq.SetTarget(this);
  return seq;
}

engine::Sequence ClearUI::UpgaugeNewTool(int begin, int end, float duration) {
  engine::Sequence seq = engine::Sequence::Create();
  if (engine::Image* fill = _ImageGaugeItem.get()) {
    // A full tool gauge is drawn at ToolGaugeFullFill, not at 1, so a value of 50 fills half of
    // ToolGaugeFullFill. SetUpResultBoard uses the same formula and has to stay in step.
    fill->fillAmount = static_cast<float>(begin) / 100.0f * ToolGaugeFullFill;
    seq.Append(engine::tween::FillAmount(*fill, static_cast<float>(end) / 100.0f * ToolGaugeFullFill, duration)
                   .SetEase(engine::Ease::Linear));
  } else {
    // Keeps the timing of the steps that follow when there is no bar.
    seq.AppendInterval(duration);
  }
  seq.SetTarget(this);
  return seq;
}

void ClearUI::ShowIcon(StageType stageType) {
  // Done before the choice, so Pick and None hide the question mark but show no icon and leave the
  // gift as it is.
  SetActive(_IconQuestion, false);
  engine::Ref<engine::GameObject> icon;
  switch (stageType) {
    case StageType::Cotton: icon = _IconCotton; break;
    case StageType::Laser: icon = _IconLaser; break;
    case StageType::Cutter: icon = _IconCutter; break;
    case StageType::Drill: icon = _IconDrill; break;
    case StageType::Coin: icon = _IconCoin; break;
    case StageType::BugTweezers: icon = _IconBugTweezers; break;
    case StageType::Disinfect: icon = _IconDisinfect; break;
    case StageType::Pick:
    case StageType::None: return;
  }
  SetActive(icon, true);
  if (engine::GameObject* gift = _BarStageGift.get()) {
    engine::Transform& t = gift->transform();
    // Grows from the current scale, not from a stored one, so the growth adds up if the method is
    // called again.
    engine::tween::Scale(t, t.localScale() * kGiftGrow, kGiftGrowDuration).SetEase(engine::Ease::OutBounce);
  }
}

void ClearUI::HideRewardButtons() {
  SetActive(_ButtonContinue, false);
  SetActive(_ButtonGetRewordCoin, false);
  SetActive(_ButtonRewordRoulette, false);
}

void ClearUI::Hide() { gameObject().SetActive(false); }

std::function<void()> ClearUI::ResumeOnce() {
  // The flag is shared, so copies of the returned function count as one: the first call resumes
  // the sequence and later ones do nothing.
  auto used = std::make_shared<bool>(false);
  return engine::WeakCall(this, [used](ClearUI& c) {
    if (*used) return;
    *used = true;
    c.resultSequence_.Play();
  });
}

// Takes a copy of all gauge values, so the callbacks that run seconds later still work with the
// figures from the start of the result.
ClearUI::ResultGauges ClearUI::ReadResultGauges(const GameMaster& gm, const MyStageManager& sm) {
  ResultGauges g;
  g.merged = gm.IsToolAndSkinGaugeMode;
  g.toolBegin = sm.GaugeBegin();
  g.toolEnd = sm.GaugeEnd();
  g.skinBegin = sm.GaugeSkinBegin();
  g.skinEnd = sm.GaugeSkinEnd();
  g.mergedBegin = sm.GaugeToolAndSkinBegin();
  g.mergedEnd = sm.GaugeToolAndSkinEnd();
  // A new tool is looked up only when its gauge ends at exactly 100.
  g.newTool = g.toolEnd == 100 ? sm.StageClearGetItem() : StageType::None;
  return g;
}

// The result: the board pops up, the gauges fill, a full gauge reveals its
// skin or tool (the sequence waits for the reveal), and the reward choice
// fades in.
void ClearUI::ShowResult() {
  if (resultSequence_.IsActive()) return;  // one result per stage
  GameMaster* gm = GameMaster::Instance();
  MyStageManager* sm = MyStageManager::Instance();
  if (!gm || !sm) return;
  MySoundManager::PlayOnce(&MySoundManager::Fanfare);
  MySoundManager::PlayOnce(&MySoundManager::Confetti);
  const ResultGauges gauges = ReadResultGauges(*gm, *sm);
  const bool reviewLevel = gm->IsReviewLevel();

  // The scales must be saved before the sequence is built: AppendBoardPop and AppendSkinGauge use
  // them as targets at once, and SetUpResultBoard later sets the board and the tool bar to zero.
  if (auto* go = _ImageResultBase.get()) resultBaseScale_ = go->transform().localScale();
  if (auto* go = _ImageResultToolBarBase.get()) toolBarBaseScale_ = go->transform().localScale();
  if (auto* go = _PresentBox.get()) presentBoxScale_ = go->transform().localScale();

  engine::Sequence seq = engine::Sequence::Create();
  // Kept in the member too, so that the reveals can pause this sequence and ResumeOnce can play it
  // again.
  resultSequence_ = seq;
  seq.SetTarget(this);
  seq.AppendInterval(kSetUpDelay);
  seq.AppendCallback(engine::WeakCall(this, [gauges](ClearUI& c) { c.SetUpResultBoard(gauges); }));
  AppendBoardPop(seq);
  AppendSkinGauge(seq, gauges);
  AppendToolGauge(seq, gauges);
  // Comes after the reveals in the sequence, so the question does not appear on top of one.
  if (reviewLevel) seq.AppendCallback([] { AskForStoreRating(); });
  seq.AppendInterval(kButtonsDelay);
  seq.AppendCallback(engine::WeakCall(this, &ClearUI::FadeInButtons));
}

// The board with the gauges at their values before this stage, shrunk to
// nothing for its pop.
void ClearUI::SetUpResultBoard(const ResultGauges& g) {
  HideRewardButtons();
  if (g.merged) {
    // The single-gauge layout shows the box 150 units lower and 1.25 times as large.
    if (auto* box = _PresentBox.get()) {
      engine::Transform& t = box->transform();
      engine::Vector3 p = t.localPosition();
      p.y -= kPresentBoxDrop;
      t.set_localPosition(p);
      t.set_localScale(t.localScale() * kPresentBoxGrow);
    }
    if (auto* label = _TextGaugeNewSkin.get()) label->text = screens::Percent(g.mergedBegin);
    if (auto* fill = _ImageGaugeNewSkin.get()) fill->fillAmount = static_cast<float>(g.mergedBegin) / 100.0f;
  } else {
    if (auto* fill = _ImageGaugeItem.get())
      fill->fillAmount = static_cast<float>(g.toolBegin) / 100.0f * ToolGaugeFullFill;
    if (auto* label = _TextGaugeNewSkin.get()) label->text = screens::Percent(g.skinBegin);
    if (auto* fill = _ImageGaugeNewSkin.get()) fill->fillAmount = static_cast<float>(g.skinBegin) / 100.0f;
  }
  // The board stays off while the screen is switched on, and is turned on again only at scale
  // zero, so it never flashes at full size before its pop.
  SetActive(_ImageResultBase, false);
  SetActive(_ResultPanel, true);
  UpdateCoinText();
  gameObject().SetActive(true);
  if (auto* go = _ImageResultBase.get()) {
    go->transform().set_localScale(engine::Vector3(0));
    go->SetActive(true);
  }
  if (auto* go = _ImageResultToolBarBase.get()) go->transform().set_localScale(engine::Vector3(0));
}

void ClearUI::AppendBoardPop(engine::Sequence& seq) {
  seq.AppendInterval(kPopDelay);
  // A missing board is replaced by a pause of the same length, so the gauges start at the same
  // time either way.
  if (auto* go = _ImageResultBase.get())
    seq.Append(engine::tween::Scale(go->transform(), resultBaseScale_, kPopDuration).SetEase(engine::Ease::OutBounce));
  else
    seq.AppendInterval(kPopDuration);
  seq.AppendInterval(kGaugeDelay);
}

// The skin gauge (in the single-gauge layout, the combined gauge), and the
// new skin when it is full.
void ClearUI::AppendSkinGauge(engine::Sequence& seq, const ResultGauges& g) {
  if (g.merged) {
    seq.Append(UpgaugeNewSkin(g.mergedBegin, g.mergedEnd, kGaugeDuration));
  } else {
    seq.Append(UpgaugeNewSkin(g.skinBegin, g.skinEnd, kGaugeDuration));
    // The tool bar pops in beside the skin gauge and, at 0.25 s, is done before its own gauge
    // starts to fill.
    if (auto* go = _ImageResultToolBarBase.get())
      seq.Join(engine::tween::Scale(go->transform(), toolBarBaseScale_, kToolBarPopDuration));
  }
  // The skin's own gauge decides here even in the single-gauge layout: a combined gauge at 100
  // reveals no skin while skinEnd is at 60.
  if (g.skinEnd != 100) return;
  seq.AppendInterval(kRevealDelay);
  seq.AppendCallback(engine::WeakCall(this, &ClearUI::RevealNewSkin));
}

// The tool gauge (none in the single-gauge layout), and the new tool when
// it is full.
void ClearUI::AppendToolGauge(engine::Sequence& seq, const ResultGauges& g) {
  if (!g.merged) {
    seq.AppendInterval(kToolGaugeDelay);
    seq.Append(UpgaugeNewTool(g.toolBegin, g.toolEnd, kGaugeDuration));
  }
  // If both gauges are full, the skin's reveal comes first and this one follows once the sequence
  // has been resumed.
  if (g.toolEnd != 100) return;
  const StageType newTool = g.newTool;
  if (!g.merged) {
    // The icon replaces the question mark and is held for 1.5 s before the reveal opens.
    seq.AppendCallback(engine::WeakCall(this, [newTool](ClearUI& c) { c.ShowIcon(newTool); }));
    seq.AppendInterval(kIconHold);
  } else {
    seq.AppendInterval(kRevealDelay);
  }
  seq.AppendCallback(engine::WeakCall(this, [newTool](ClearUI& c) { c.RevealNewTool(newTool); }));
}

void ClearUI::RevealNewSkin() {
  // Takes back the enlargement of the single-gauge layout, using the scale saved in ShowResult.
  if (auto* box = _PresentBox.get()) box->transform().set_localScale(presentBoxScale_);
  GameMaster* gm = GameMaster::Instance();
  const int row = gm ? gm->GetSkinIndex() : -1;
  UIManager* ui = UIManager::Instance();
  Velmora::NewToolView* view = ui ? ui->NewToolView() : nullptr;
  // Every skin of the hand-out order already given: nothing to reveal.
  if (!view || row < 0 || row >= static_cast<int>(Skins.size())) return;
  // Pauses only after the checks above, since an early return would leave nobody to resume the
  // sequence. It also comes before the view starts, so a callback that fired at once would still
  // leave the sequence playing.
  resultSequence_.Pause();
  const auto [tool, skin] = Skins[static_cast<size_t>(row)];
  view->StartViewToolSkin(tool, skin, ResumeOnce());
}

void ClearUI::RevealNewTool(StageType tool) {
  UIManager* ui = UIManager::Instance();
  Velmora::NewToolView* view = ui ? ui->NewToolView() : nullptr;
  if (!view) return;
  // Paused here for the same reasons as in RevealNewSkin: only with a view at hand, and before it
  // starts.
  resultSequence_.Pause();
  view->StartViewNewTool(tool, ResumeOnce());
}

engine::Sequence ClearUI::FadeInButtons() {
  engine::Sequence seq = engine::Sequence::Create();
  seq.SetTarget(this);
  GameMaster* gm = GameMaster::Instance();
  // With the roulette on, its panel takes the place of both buttons and opens after half a second.
  if (gm && gm->UseRewardRoulette) {
    seq.AppendInterval(kRouletteDelay);
    seq.AppendCallback([] {
      if (UIManager* ui = UIManager::Instance())
        if (Velmora::RouletPanel* panel = ui->RouletPanel()) panel->Show();
    });
    return seq;
  }
  // The reward button is there at once, while the plain one starts its fade a second later. That
  // fade takes another second and sets TappableGetCoin at its end, so the plain tap works about 2
  // s after the reward button appears.
  if (ButtonGetRewordCoin* reward = _ButtonGetRewordCoin.get()) reward->Show();
  seq.AppendInterval(kContinueDelay);
  seq.AppendCallback(engine::WeakCall(this, [](ClearUI& c) {
    if (ButtonGetCoin* cont = c._ButtonContinue.get()) cont->FadeIn();
  }));
  return seq;
}

// Callers set Triggered first, so the payout runs once. The reward is read when the callback runs,
// after the short delay, and so includes a multiplier set before the call.
void ClearUI::PayAndLeave() {
  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendInterval(kPayDelay);
  seq.AppendCallback(engine::WeakCall(this, [](ClearUI& c) {
    if (UIManager* ui = UIManager::Instance())
      if (Velmora::CoinUI* coins = ui->CoinUI()) coins->AddCoin(c.Reward());
    c.Hide();
    StartWalkToNextPatient();
  }));
  seq.SetTarget(this);
}

void ClearUI::OnTriggerButtonGetCoin() {
  // Taps are ignored until the button's fade has ended, and after one of the endings has been
  // chosen.
  if (!TappableGetCoin || Triggered) return;
  Triggered = true;
  SetActive(_ButtonGetRewordCoin, false);
  SetActive(_ButtonRewordRoulette, false);
  PayAndLeave();
}

void ClearUI::OnTriggerButtonGetRewordCoin() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  // The latch is not set at the tap but in OnSuccess, so starting a video does not yet use up the
  // choice.
  gm->ShowRewardVideo(GameMaster::RewardGetCoin, engine::WeakCall(this, &ClearUI::OnSuccess),
                      engine::WeakCall(this, &ClearUI::OnFailuer));
}

void ClearUI::OnTriggerButtonRewordRoulette() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  gm->ShowRewardVideo(GameMaster::RewardSpinRoulette, engine::WeakCall(this, &ClearUI::OnSuccessSpin),
                      engine::WeakCall(this, &ClearUI::OnFailuer));
}

void ClearUI::OnSuccess() {
  // A video that ends after the plain coins were taken changes nothing, so the stage is not paid
  // twice.
  if (Triggered) return;
  Triggered = true;
  SetActive(_ButtonGetRewordCoin, false);
  SetActive(_ButtonRewordRoulette, false);
  // Has to come before the label update and the payout, as both read the stage's StageClearCoin.
  // The factor matches the tripled amount on the reward label.
  if (Velmora::Stage* s = CurrentStage()) s->SetClearCoinMulti(3);
  UpdateCoinText();
  PayAndLeave();
}

// Closes the latch without paying or leaving: the plain button and the triple reward no longer
// act, and the roulette panel takes over from here.
void ClearUI::OnSuccessSpin() {
  if (Triggered) return;
  Triggered = true;
  SetActive(_ButtonGetRewordCoin, false);
  SetActive(_ButtonRewordRoulette, false);
  if (UIManager* ui = UIManager::Instance())
    if (Velmora::RouletPanel* panel = ui->RouletPanel()) panel->Show();
}

}  // namespace Velmora
