/*
 * Assembles the tool controller in the scene: a rig at the start cursor's tip point, a separate
 * steering marker, and six tools under the rig. Each tool gets its component first, because the
 * skin builders write into it. Once all six are wired to the controller they are hidden, and the
 * rig is entered in the context and passed to the game master.
 */
#include "game/scene/ToolsBuilder.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/Earpick.h"
#include "game/tools/LaserTherapyTool.h"

namespace Velmora {

namespace {

template <class Tool>
Tool& AddTool(const char* name, engine::Transform& rig, const engine::Vector3& position,
              const engine::Quaternion& rotation) {
  // The parent is given at creation and the pose is set afterwards through the non-local setters,
  // so callers pass scene positions without converting them to the rig's frame.
  engine::GameObject& go = engine::GameObject::Create(name, &rig);
  go.set_layer(Layers::IgnoreRaycast);
  go.transform().set_position(position);
  go.transform().set_rotation(rotation);
  return go.AddComponent<Tool>();
}

}  // namespace

void ToolsBuilder::Build(SceneContext& ctx) {
  ToolSkins::RegisterMaterials();
  const engine::Quaternion view = EarLayout::CameraRotation();
  const engine::Vector3 forward = EarLayout::Forward();
  const engine::Vector3 tip = EarLayout::TipPoint(ToolsLayout::StartU, ToolsLayout::StartV);

  engine::GameObject& rig = engine::GameObject::Create("Earpick");
  rig.transform().set_position(tip);
  rig.transform().set_rotation(view);
  auto& earpick = rig.AddComponent<Earpick>();

  engine::GameObject& marker = engine::GameObject::Create("RayHitPositionView");
  marker.set_layer(Layers::IgnoreRaycast);
  marker.transform().set_position(EarLayout::SurfacePoint(ToolsLayout::StartU, ToolsLayout::StartV));
  earpick.RayHitPositionView = &marker;

  // The swab starts 2.0 before the surface and its tip lies 3.6 along z, so the tip ends 1.6
  // beyond the surface.
  const engine::Vector3 swabAt =
      EarLayout::SurfacePoint(ToolsLayout::StartU, ToolsLayout::StartV) - forward * ToolsLayout::SwabStandOff;
  auto& swab = AddTool<CottonSwab>("CottonSwab", rig.transform(), swabAt, engine::math::LookRotation(forward));
  ToolSkins::BuildCottonSwabSkins(swab);
  const engine::Vector3 hanging = EarLayout::TipPoint(ToolsLayout::HangingU, ToolsLayout::HangingV);
  auto& laser = AddTool<LaserTherapyTool>("LaserTherapyTool", rig.transform(), hanging, view);
  ToolSkins::BuildLaserSkins(laser);
  auto& cutter = AddTool<EarHairCutter>("EarHairCutter", rig.transform(), tip, view);
  ToolSkins::BuildCutterSkins(cutter);
  auto& drill = AddTool<DrillTool>("DrillTool", rig.transform(), tip, view);
  ToolSkins::BuildDrillSkins(drill);
  auto& tweezers = AddTool<BugTweezers>("BugTweezers", rig.transform(), tip, view);
  ToolSkins::BuildTweezersSkins(tweezers);
  auto& spray = AddTool<Disinfect>("Disinfect", rig.transform(), hanging, view);
  ToolSkins::BuildDisinfectSkins(spray);

  earpick.CottonSwab = &swab;
  earpick.LaserTherapyTool = &laser;
  earpick.EarHairCutter = &cutter;
  earpick.DrillTool = &drill;
  earpick.BugTweezers = &tweezers;
  earpick.Disinfect = &spray;
  // The swab is the object moved at first. Hiding comes after all six references are set.
  earpick.MoveObject = &swab.gameObject();
  earpick.HideAllTools();

  ctx.Add("Earpick", rig);
  // Without a game master in the context the controller is still built, just not handed over.
  if (GameMaster* gm = ctx.gameMaster.get()) gm->_EarPick = &earpick;
}

}  // namespace Velmora
