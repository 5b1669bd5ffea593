/*
 * Writes a multiplier into a label and builds the animation that lifts and fades it.
 */
#include "game/progression/TextGetCoinMulti.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Velmora {

void TextGetCoinMulti::SetProgressMulti(int multi) {
  if (auto* t = _Text.get()) t->text = std::string("x").append(std::to_string(multi));
}

engine::Sequence TextGetCoinMulti::Move() {
  engine::Sequence seq = engine::Sequence::Create();
  engine::CanvasGroup* group = _CanvasGroup.get();
  if (group) group->alpha = 1.0f;
  engine::Transform& t = transform();
  if (group) seq.Append(engine::tween::Fade(*group, 0.0f, 1.0f).SetEase(engine::Ease::InQuart));
  // The target is taken from the current height, so a second run starts where the first ended: 20
  // goes to 120, then to 220.
  seq.Join(engine::tween::LocalMoveY(t, t.localPosition().y + 100.0f, 1.0f));
  seq.SetTarget(this);
  return seq;
}

}  // namespace Velmora
