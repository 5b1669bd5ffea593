#include "game/ui/LoadingUI.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Velmora {

void LoadingUI::Show() {
  if (!LoadingSequence.IsActive()) {
    LoadingSequence = engine::Sequence::Create();
    if (engine::GameObject* indicator = Indicator.get()) {
      engine::Transform& t = indicator->transform();
      LoadingSequence.Append(engine::tween::LocalRotate(t, t.localEulerAngles() + engine::Vector3(0, 0, 360.0f), 1.0f,
                                                        engine::RotateMode::FastBeyond360)
                                 .SetEase(engine::Ease::Linear));
    }
    LoadingSequence.SetLoops(-1).SetTarget(this);
  }
  gameObject().SetActive(true);
}

void LoadingUI::Hide() {
  gameObject().SetActive(false);
  LoadingSequence.Kill();
  LoadingSequence = engine::Sequence();
}

}  // namespace Velmora
