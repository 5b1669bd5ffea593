#include "game/scene/StageBuilder.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Ear.h"
#include "game/core/MyStageManager.h"
#include "game/core/Stage.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/TSVReaderUtils.h"
#include "game/scene/ClinicBuilderParts.h"
#include "game/scene/SceneContext.h"
#include "game/scene/TargetFactory.h"

namespace Velmora {

namespace {

Stage& BuildStage(const StageDescription& d, engine::Transform& parent) {
  engine::GameObject& go = engine::GameObject::Create(d.name, &parent);
  auto& stage = go.AddComponent<Stage>();
  stage.StageTypes = d.steps;
  stage.EarType = d.ear;
  stage.IsDark = d.dark;
  stage.IsGold = d.gold;
  stage.IsVIP = d.vip;
  stage.UseTutorial = d.tutorial;
  stage.HumanType = d.human;

  // Each stage carries its own ear, so the next ear of a group comes in
  // with its targets while the last one moves aside.
  const bool black = d.ear == EarType::Black;
  Ear& ear = ClinicBuilderParts::BuildEar(black ? "Ear_Black" : "Ear_White", &go.transform(), black);
  stage.ear = &ear;

  // Flaky wax lies under the stage's Porokuso object and hair and dry
  // crumbs under its stage objects, so the stage shows and hides them with
  // the ear; the other targets are found by their kind.
  engine::GameObject& targets = engine::GameObject::Create("Targets", &go.transform());
  engine::GameObject& porokuso = engine::GameObject::Create("Porokuso", &go.transform());
  engine::GameObject& extras = engine::GameObject::Create("StageObjects", &go.transform());
  stage.Porokuso = &porokuso;
  stage.StageObjectParent = &extras;
  const engine::Quaternion view = EarLayout::CameraRotation();
  for (const StageTargetDescription& t : d.targets) {
    engine::Transform* holder = &targets.transform();
    if (t.kind == "Prokuso" || t.kind == "ProkusoGold") holder = &porokuso.transform();
    if (t.kind == "Earhair" || t.kind == "WarWaxDry") holder = &extras.transform();
    const engine::Vector3 world = EarLayout::TipPoint(t.u, t.v) + EarLayout::Forward() * t.depth;
    const engine::Quaternion rotation = view * engine::math::Euler(0, 0, t.roll);
    TargetOptions options;
    options.blackEar = black;
    options.variant = t.variant;
    // The stage sits at the origin, so world and local poses agree.
    TargetFactory::BuildTarget(t.kind, *holder, world, rotation, t.scale, options);
  }
  go.SetActive(false);
  return stage;
}

}  // namespace

std::vector<std::string> StageBuilder::StageObjectNames() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const char* table : kTableNames) {
    Table data;
    try {
      data = TSVReaderUtils::Load(table);
    } catch (const ContentError& e) {
      engine::Log::Error(e.what());
      continue;
    }
    for (size_t row = 1; row < data.size(); ++row) {
      if (data[row].size() <= MyStageManager::ColumnId) continue;  // the loader reports short rows
      std::string name = MyStageManager::StageObjectName(data[row][MyStageManager::ColumnId]);
      if (seen.insert(name).second) names.push_back(std::move(name));
    }
  }
  for (int i = 1; i <= 4; ++i) {
    std::string name = MyStageManager::VipStageObjectName(i);
    if (seen.insert(name).second) names.push_back(std::move(name));
  }
  return names;
}

void StageBuilder::Build(SceneContext& ctx) {
  TargetFactory::RegisterMaterials();
  engine::GameObject& root = engine::GameObject::Create("StageManager");
  auto& manager = root.AddComponent<MyStageManager>();
  if (auto* white = ctx.Find("EarWhite")) manager.EarWhite = white->GetComponent<Ear>();
  if (auto* black = ctx.Find("EarBlack")) manager.EarBlack = black->GetComponent<Ear>();

  // The shade deep in the canal of group ears that are not dark.
  engine::GameObject& earDark = engine::GameObject::Create("EarDark");
  earDark.transform().set_position(EarLayout::CanalOrigin() +
                                   EarLayout::Forward() * (EarLayout::DeepDistance - EarLayout::MouthDistance - 0.4f));
  earDark.transform().set_rotation(EarLayout::CameraRotation() * engine::math::Euler(-90, 0, 0));
  earDark.AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Disc(EarLayout::DeepRadius * 1.2f, 32),
                                             engine::Materials::Get("EarDark"));
  earDark.SetActive(false);
  manager.EarDark = &earDark;

  for (const std::string& name : StageObjectNames()) {
    try {
      BuildStage(StageObjectLoader::Load(name), root.transform());
    } catch (const ContentError& e) {
      engine::Log::Error(e.what());
      manager.StageObjectErrors[name] = e.what();
    }
  }
  ctx.stageManager = &manager;
  ctx.Add("StageManager", root);
  ctx.Add("EarDark", earDark);
}

}  // namespace Velmora
