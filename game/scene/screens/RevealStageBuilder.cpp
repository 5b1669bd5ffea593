/*
 * Builds the 3D scene for showing off new tools and room items: a stage placed in front of the
 * reveal camera position, two backdrops, and one view each for tools and items. Materials are
 * registered first, then the stage root is posed, and the rest is parented to it, so local z means
 * depth along the camera's view. Models, backdrops and views all start inactive; the view
 * components hold references to their models, and the caller receives the views and backdrops in
 * RevealViews.
 */
#include "game/scene/screens/RevealStageBuilder.h"

#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/NewToolView.h"
#include "game/scene/RevealModels.h"
#include "game/scene/SceneContext.h"
#include "game/scene/ToolSkins.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"

namespace Velmora {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

/// A tool of the real kind with the real skins, standing still for show.
template <class Tool, class BuildSkins>
GameObject& RevealToolPreview(const char* name, Transform& parent, BuildSkins buildSkins, Vector3 euler) {
  // The skins are built before fitting, because until then the object has no model to fit. The
  // tilt comes after the fit, so the size is settled on the upright model and the same size value
  // applies whatever angle is chosen.
  GameObject& go = GameObject::Create(name, &parent);
  auto& tool = go.AddComponent<Tool>();
  buildSkins(tool);
  RevealModels::FitForShow(go, 2.6f);
  go.transform().set_localEulerAngles(euler);
  go.SetActive(false);
  return go;
}

}  // namespace

RevealViews RevealStageBuilder::Build(SceneContext& ctx) {
  // Both sets of materials must be registered before the backdrops and models below are built with
  // them.
  RevealModels::RegisterMaterials();
  ToolSkins::RegisterMaterials();
  RevealViews out;
  GameObject& stage = BuildStageRoot(ctx);
  BuildBackdrops(out, stage.transform());
  out.toolView = &BuildToolView(stage.transform());
  out.skinView = &BuildSkinView(stage.transform());
  return out;
}

// The camera keeps its room-view rotation at the reveal position; the
// previews stand in front of it.
GameObject& RevealStageBuilder::BuildStageRoot(SceneContext& ctx) {
  // A temporary view is created only to read its default CameraPos, which keeps the stage in step
  // with that default. Changing CameraPos later on the live view does not move the stage.
  NewToolView defaults;
  const Vector3 camPos = defaults.CameraPos;
  // This pitch of 13 degrees is the fallback when the context has no main camera; otherwise the
  // camera's current rotation is used, so the camera must already have its room-view rotation when
  // this runs.
  engine::Quaternion camRot = engine::math::Euler({13, 0, 0});
  if (engine::Camera* cam = ctx.mainCamera.get()) camRot = cam->transform().rotation();
  const Vector3 forward = camRot * engine::math::Forward();

  GameObject& stage = GameObject::Create("RevealStage");
  // The stage origin is 5 units ahead of the camera and turned with it. A child at local z 4 is
  // therefore 9 units away, one at 2.5 is 7.5 away, and one at -0.5 is 4.5 away.
  stage.transform().set_position(camPos + forward * 5.0f);
  stage.transform().set_rotation(camRot);
  ctx.Add("RevealStage", stage);
  return stage;
}

void RevealStageBuilder::BuildBackdrops(RevealViews& views, Transform& stage) {
  GameObject& toolBg = RevealModels::Backdrop("ToolGetBG", "RevealBackdropTool", stage);
  // At z 4 the backdrop stands behind the shine at 2.5 and the models at 0, so it covers neither.
  toolBg.transform().set_localPosition({0, 0, 4});
  toolBg.SetActive(false);
  GameObject& skinBg = RevealModels::Backdrop("SkinGetBG", "RevealBackdropSkin", stage);
  skinBg.transform().set_localPosition({0, 0, 4});
  skinBg.SetActive(false);
  views.toolBg = &toolBg;
  views.skinBg = &skinBg;
}

// New tool and tool skin.
NewToolView& RevealStageBuilder::BuildToolView(Transform& stage) {
  GameObject& toolViewGo = GameObject::Create("NewToolView", &stage);
  auto& toolView = toolViewGo.AddComponent<NewToolView>();
  GameObject& shine = RevealModels::Shine(toolViewGo.transform());
  shine.transform().set_localPosition({0, 0, 2.5f});
  toolView._ShineBG = &shine;
  BuildToolModels(toolView, toolViewGo.transform());
  GameObject& coinTool = RevealModels::CoinBundle(toolViewGo.transform());
  // The coins are fitted to 2.2, a little smaller than the 2.6 of the tools.
  RevealModels::FitForShow(coinTool, 2.2f);
  coinTool.SetActive(false);
  toolView._CoinTool = &coinTool;
  GameObject& confettiGo = GameObject::Create("ConfettiShower", &toolViewGo.transform());
  confettiGo.transform().set_localPosition({0, 2.5f, 0.5f});
  auto& confetti = confettiGo.AddComponent<engine::ParticleEffect>();
  confetti.ApplyPreset(engine::ParticleKind::Confetti);
  // The confetti object stays active in itself, so with this flag off, showing the view does not
  // set it off; it has to be played explicitly.
  confetti.playOnAwake = false;
  toolView._ConfettiShower = &confetti;
  toolViewGo.SetActive(false);
  return toolView;
}

void RevealStageBuilder::BuildToolModels(NewToolView& toolView, Transform& viewRoot) {
  GameObject& models = GameObject::Create("Models", &viewRoot);
  Transform& m = models.transform();
  // One tilt is shared by all the tools so that they appear in the same pose.
  const Vector3 tilt{-20, 0, 35};
  // Each preview is stored in the field for its tool and starts hidden, so the view has to
  // activate the one it wants to show. The tool type is given explicitly, while the type of the
  // skin function is deduced; the two must belong together.
  toolView._CottonSwab = &RevealToolPreview<CottonSwab>("CottonSwab", m, ToolSkins::BuildCottonSwabSkins, tilt);
  toolView._LaserTherapyTool =
      &RevealToolPreview<LaserTherapyTool>("LaserTherapyTool", m, ToolSkins::BuildLaserSkins, tilt);
  toolView._EarHairCutter = &RevealToolPreview<EarHairCutter>("EarHairCutter", m, ToolSkins::BuildCutterSkins, tilt);
  toolView._DrillTool = &RevealToolPreview<DrillTool>("DrillTool", m, ToolSkins::BuildDrillSkins, tilt);
  toolView._BugTweezers = &RevealToolPreview<BugTweezers>("BugTweezers", m, ToolSkins::BuildTweezersSkins, tilt);
  toolView._Disinfect = &RevealToolPreview<Disinfect>("Disinfect", m, ToolSkins::BuildDisinfectSkins, tilt);
}

// Clinic-room item.
NewSkinView& RevealStageBuilder::BuildSkinView(Transform& stage) {
  GameObject& skinViewGo = GameObject::Create("NewSkinView", &stage);
  auto& skinView = skinViewGo.AddComponent<NewSkinView>();
  GameObject& skinShine = RevealModels::Shine(skinViewGo.transform());
  skinShine.transform().set_localPosition({0, 0, 2.5f});
  skinView._ShineBG = &skinShine;
  // Each row ties a field of NewSkinView to the room item whose model goes into it, for example
  // _Chair to ClinicRoomSkin::Chair. A new item needs its field and one row here; without a row,
  // its field is not filled.
  const std::pair<Ref<GameObject> NewSkinView::*, ClinicRoomSkin> items[] = {
      {&NewSkinView::_Chair, ClinicRoomSkin::Chair},
      {&NewSkinView::_Clock, ClinicRoomSkin::Clock},
      {&NewSkinView::_Curtain, ClinicRoomSkin::Curtain},
      {&NewSkinView::_Desk, ClinicRoomSkin::Desk},
      {&NewSkinView::_Locker, ClinicRoomSkin::Locker},
      {&NewSkinView::_MedicalTrolley, ClinicRoomSkin::MedicalTrolley},
      {&NewSkinView::_MovablePC, ClinicRoomSkin::MovablePC},
      {&NewSkinView::_PC, ClinicRoomSkin::PC},
      {&NewSkinView::_Trash, ClinicRoomSkin::Trash}};
  for (const auto& [field, item] : items) {
    GameObject& model = RevealModels::RoomItem(item, skinViewGo.transform());
    RevealModels::FitForShow(model, 2.4f);
    model.transform().set_localEulerAngles({-10, 30, 0});
    model.SetActive(false);
    // The pointer to member picks the field of this particular view, so one loop body serves every
    // row.
    skinView.*field = &model;
  }
  GameObject& sparkleGo = GameObject::Create("Kirakira", &skinViewGo.transform());
  sparkleGo.transform().set_localPosition({0, 0, -0.5f});
  auto& sparkle = sparkleGo.AddComponent<engine::ParticleEffect>();
  sparkle.ApplyPreset(engine::ParticleKind::Shine);
  sparkle.playOnAwake = false;
  // Unlike the confetti, the sparkle's object is itself inactive, so it must be activated as well
  // as played.
  sparkleGo.SetActive(false);
  skinView._Kirakira = &sparkle;
  skinViewGo.SetActive(false);
  return skinView;
}

}  // namespace Velmora
