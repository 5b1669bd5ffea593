/*
 * Starts the catch when the tweezers touch a bug, and sets the animation speed for the caught and
 * tray states. The trigger checks everything first, then locks the bug and stops the controller,
 * and chains the controller's flag after the tweezers' sequence.
 */
#include "game/tools/BaseBug.h"

#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameTypes.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/Earpick.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

void BaseBug::SpeedUp() {
  // Multiplies the current speed, so a second call would make it 64 times.
  if (auto* a = Animator.get()) a->speed *= 8;
}

void BaseBug::SpeedTray() {
  // Sets the speed outright, which also drops the factor of 8.
  if (auto* a = Animator.get()) a->speed = ToolFx::Range(0.2f, 0.4f);
}

engine::Vector3 BaseBug::CatchPosition() const { return transform().position(); }

void BaseBug::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::Tweezers) || NoTrigger) return;
  engine::Ref<Earpick> cache;
  Earpick* earpick = ToolFx::Controller(cache);
  if (earpick == nullptr || earpick->getFlag) return;
  Velmora::BugTweezers* tweezers = earpick->BugTweezers.get();
  if (tweezers == nullptr) return;
  // Set only once the checks have passed, so a touch refused above leaves the bug catchable.
  NoTrigger = true;
  engine::Log::Info(TriggerLogLine());
  earpick->SetNotMove();
  auto seq = engine::Sequence::Create();
  seq.Append(tweezers->Catch(*this));
  seq.AppendCallback(engine::WeakCall(earpick, &Earpick::SetGetFlagForBugTweezers));
}

}  // namespace Velmora
