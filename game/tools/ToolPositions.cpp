/*
 * Keeps a list of tool objects, each paired with the world position it had when it was recorded,
 * and finds entries by comparing object addresses in a linear scan. Init fills the list from the
 * controller's tool references through Add, SetPosition overwrites or appends a single entry, and
 * GetPosition reads one back.
 */
#include "game/tools/ToolPositions.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/Earpick.h"
#include "game/tools/LaserTherapyTool.h"

namespace Velmora {

void ToolPositions::Init(const Earpick& earpick) {
  const engine::Behaviour* tools[] = {earpick.CottonSwab.get(),       earpick.EarHairCutter.get(),
                                      earpick.LaserTherapyTool.get(), earpick.DrillTool.get(),
                                      earpick.BugTweezers.get(),      earpick.Disinfect.get()};
  // A tool the scene lacks arrives as a null pointer and gets no entry.
  for (const engine::Behaviour* tool : tools)
    if (tool != nullptr) Add(tool->gameObject());
}

void ToolPositions::Add(engine::GameObject& toolObject) {
  // Refusing a duplicate keeps the first position standing when Init runs again; SetPosition is
  // the way to replace one.
  if (Contains(toolObject)) {
    engine::Log::Error("ToolPositions: \"" + toolObject.name() + "\" is recorded already");
    return;
  }
  Positions.emplace_back(&toolObject, toolObject.transform().position());
}

void ToolPositions::SetPosition(engine::GameObject& toolObject) {
  for (auto& [object, position] : Positions)
    if (object.get() == &toolObject) {
      position = toolObject.transform().position();
      return;
    }
  Positions.emplace_back(&toolObject, toolObject.transform().position());
}

engine::Vector3 ToolPositions::GetPosition(const engine::GameObject& toolObject) const {
  for (const auto& [object, position] : Positions)
    if (object.get() == &toolObject) return position;
  return toolObject.transform().position();
}

bool ToolPositions::Contains(const engine::GameObject& toolObject) const {
  for (const auto& entry : Positions)
    if (entry.first.get() == &toolObject) return true;
  return false;
}

}  // namespace Velmora
