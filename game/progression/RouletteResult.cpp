/*
 * Builds the step that follows the wheel's stop: a sound, the multiplied reward, and a badge
 * popping in with its light. Show sets the label and the zero scale at once but leaves the
 * multiplication to the sequence, so the reward changes only when playback gets there.
 */
#include "game/progression/RouletteResult.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/core/Stage.h"
#include "game/progression/ClearUI.h"
#include "game/progression/RouletPanel.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {
constexpr float kLightTurn = 2.0f;
constexpr float kResultPopDuration = 0.5f;
}  // namespace

engine::Tween RouletteResult::RotateLight() {
  engine::GameObject* light = _ImageLight.get();
  // Without a light, an empty wait of the same 2 s takes its place, so the badge stays up just as
  // long.
  if (!light)
    return engine::tween::DelayedCall(
        kLightTurn, [] {}, engine::TimeMode::Scaled);
  return engine::tween::LocalRotate(light->transform(), {0, 0, 360.0f}, kLightTurn, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear);
}

engine::Sequence RouletteResult::Show(int multi) {
  engine::Transform& t = transform();
  // Zero means not read yet. The scale must be taken before it is set to 0 below; if the layout
  // itself has 0, the next line uses 1, or the badge would never grow.
  if (layoutScale_ == engine::Vector3(0)) layoutScale_ = t.localScale();
  if (layoutScale_ == engine::Vector3(0)) layoutScale_ = engine::Vector3(1);
  if (engine::Text* label = _TextMulti.get()) label->text = std::string("x").append(std::to_string(multi));
  t.set_localScale(engine::Vector3(0));
  gameObject().SetActive(true);

  engine::Sequence seq = engine::Sequence::Create();
  seq.AppendCallback([multi] {
    MySoundManager::PlayOnce(&MySoundManager::RouletteStop);
    GameMaster* gm = GameMaster::Instance();
    // The multiplier goes in before the texts are refreshed, or they would show the old reward.
    if (Velmora::Stage* s = gm ? gm->Stage() : nullptr) s->SetClearCoinMulti(multi);
    if (UIManager* ui = UIManager::Instance()) {
      if (Velmora::ClearUI* clear = ui->ClearUI()) clear->UpdateCoinText();
      if (Velmora::RouletPanel* panel = ui->RouletPanel()) panel->UpdateCoinText();
    }
  });
  seq.Append(RotateLight());
  // Join runs the pop beside the light's turn, so the two take 2 s together, not 2.5 s.
  seq.Join(engine::tween::Scale(t, layoutScale_, kResultPopDuration).SetEase(engine::Ease::OutBounce));
  seq.SetTarget(this);
  return seq;
}

void RouletteResult::Hide() { gameObject().SetActive(false); }

}  // namespace Velmora
