/*
 * Refreshes the overlay text each frame and moves the tool directly through its transform. Both go
 * through ToolTransform, which looks the tool up anew on each call, so they do nothing while the
 * controller or its object is unset.
 */
#include "game/core/DebugInfo.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/tools/Earpick.h"

namespace Velmora {

namespace {

engine::Transform* ToolTransform(const DebugInfo& info) {
  Earpick* pick = info.EarPick.get();
  engine::GameObject* tool = pick ? pick->MoveObject.get() : nullptr;
  return tool ? &tool->transform() : nullptr;
}

std::string Vec(const char* label, const engine::Vector3& v) {
  // snprintf cuts text that is too long instead of writing past the buffer.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s(%.2f, %.2f, %.2f)", label, v.x, v.y, v.z);
  return buffer;
}

}  // namespace

void DebugInfo::Update() {
  engine::Text* text = EarPickTransformInfo.get();
  engine::Transform* tool = ToolTransform(*this);
  if (!text || !tool) return;
  char distance[48];
  std::snprintf(distance, sizeof distance, "Dist:%.2f", EarPick ? EarPick->Distance() : 0.0f);
  text->text = Vec("Pos:", tool->position()) + "\n" + Vec("Rot:", tool->eulerAngles()) + "\n" + distance + "\n" +
               Vec("mouse:", engine::Input::pointerPosition());
}

// The nudges follow the tool's own axes, so their direction in the world turns with the tool.
void DebugInfo::MoveUp() {
  if (auto* t = ToolTransform(*this)) t->set_position(t->position() + t->up() * 0.25f);
}
void DebugInfo::MoveDown() {
  if (auto* t = ToolTransform(*this)) t->set_position(t->position() - t->up() * 0.25f);
}
void DebugInfo::MoveForward() {
  if (auto* t = ToolTransform(*this)) t->set_position(t->position() + t->forward() * 0.25f);
}
void DebugInfo::MoveBack() {
  if (auto* t = ToolTransform(*this)) t->set_position(t->position() - t->forward() * 0.25f);
}

// Goes one unit forward, half a unit down, half a unit back, then home, in 1.25 seconds. The
// targets are fixed from the pose at the call, so a call during a stroke takes that midway
// position as its home.
void DebugInfo::Move() {
  engine::Transform* t = ToolTransform(*this);
  if (!t) return;
  const engine::Vector3 start = t->position();
  const engine::Vector3 forward = t->forward(), up = t->up();
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::Move(*t, start + forward, 0.5f).SetEase(engine::Ease::Linear))
      .Append(engine::tween::Move(*t, start + forward - up * 0.5f, 0.25f).SetEase(engine::Ease::Linear))
      .Append(engine::tween::Move(*t, start + forward * 0.5f - up * 0.5f, 0.25f).SetEase(engine::Ease::Linear))
      .Append(engine::tween::Move(*t, start, 0.25f).SetEase(engine::Ease::Linear));
}

}  // namespace Velmora
