#include "game/core/DebugInfo.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Velmora {

namespace {
engine::Transform* ToolTransform(const DebugInfo& info);
}

void DebugInfo::Update() {}
void DebugInfo::MoveUp() {}
void DebugInfo::MoveDown() {}
void DebugInfo::MoveForward() {}
void DebugInfo::MoveBack() {}
void DebugInfo::Move() {}

}  // namespace Velmora
