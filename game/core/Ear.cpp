/*
 * Switches both inner models off before turning the chosen one on, so one alone is active
 * whichever was showing before.
 */
#include "game/core/Ear.h"

#include "engine/scene/GameObject.h"

namespace Velmora {

void Ear::SetEarInsideType(EarInsideType earInsideType) {
  engine::GameObject* single = EarInsideSingle.get();
  engine::GameObject* multi = EarInsideMulti.get();
  if (!single || !multi) return;
  single->SetActive(false);
  multi->SetActive(false);
  if (earInsideType == EarInsideType::Multi)
    multi->SetActive(true);
  else
    single->SetActive(true);
}

}  // namespace Velmora
