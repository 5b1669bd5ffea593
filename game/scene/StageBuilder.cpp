#include "game/scene/StageBuilder.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/Ear.h"
#include "game/core/GameMaster.h"
#include "game/core/MyStageManager.h"
#include "game/core/Stage.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/TSVReaderUtils.h"
#include "game/progression/MyBeginVipManager.h"
#include "game/scene/ClinicBuilderParts.h"
#include "game/scene/SceneContext.h"
#include "game/scene/TargetFactory.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Velmora {

namespace {

Stage& BuildStage(const StageDescription& d, engine::Transform& parent) {
  engine::GameObject& go = engine::GameObject::Create(d.name, &parent);
  // Out of play from the start: nothing under it wakes, takes part in the
  // physics or is drawn until the flow brings the stage in.
  go.SetActive(false);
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
  return stage;
}

// A stage table as the stage manager reads it, shared rather than copied:
// the builder looks at all three on every load.
std::shared_ptr<const Table> SharedStageTable(const char* name) {
  auto table = engine::Resources::Current().LoadParsed<Table>(
      name, [](const std::string& text) { return TSVReaderUtils::Parse(text); });
  if (!table) throw ContentError("stage table \"" + std::string(name) + "\": the resource does not exist");
  return table;
}

// The row of saved stage number `stageNum` in `table` (as the stage
// manager maps it), or 0 for a table without stage rows.
int CurrentStageRow(const Table& table, int stageNum) {
  const int count = static_cast<int>(table.size()) - 1;
  return count < 1 ? 0 : MyStageManager::StageIndexFor(stageNum, count) + 1;
}

std::string RowStageObjectName(const Table& table, int row, const char* resource) {
  return MyStageManager::StageObjectName(TSVReaderUtils::ReadText(table, row, MyStageManager::ColumnId, resource));
}

}  // namespace

std::vector<std::string> StageBuilder::StageObjectNames() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const char* table : kTableNames) {
    std::shared_ptr<const Table> shared;
    try {
      shared = SharedStageTable(table);
    } catch (const ContentError& e) {
      engine::Log::Error(e.what());
      continue;
    }
    const Table& data = *shared;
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

std::vector<std::string> StageBuilder::StageObjectNamesForLoad(int stageNum, bool vipPossible) {
  std::set<std::string> wanted;
  for (const char* resource : kTableNames) {
    std::shared_ptr<const Table> shared;
    try {
      shared = SharedStageTable(resource);
    } catch (const ContentError&) {
      continue;  // StageObjectNames reports it; the stage manager fails on it
    }
    const Table& table = *shared;
    const int first = CurrentStageRow(table, stageNum);
    if (first < 1) continue;
    try {
      wanted.insert(RowStageObjectName(table, first, resource));
      const int level = TSVReaderUtils::ReadInt(table, first, MyStageManager::ColumnMultiStageLevel, resource);
      int row = first + 1;
      const int rows = static_cast<int>(table.size());
      for (; row < rows; ++row) {
        if (TSVReaderUtils::ReadInt(table, row, MyStageManager::ColumnMultiStageLevel, resource) != level) break;
        wanted.insert(RowStageObjectName(table, row, resource));
      }
      if (row < rows) wanted.insert(RowStageObjectName(table, row, resource));
    } catch (const ContentError&) {
      // A broken row stops the load that meets it; anything it would have
      // looked up beyond is built when asked for.
    }
  }
  if (vipPossible)
    for (int i = 1; i <= 4; ++i) wanted.insert(MyStageManager::VipStageObjectName(i));
  std::vector<std::string> names;
  for (std::string& name : StageObjectNames())
    if (wanted.count(name)) names.push_back(std::move(name));
  return names;
}

bool StageBuilder::VipPossible(int stageNum, bool startVipDone) {
  for (const char* resource : kTableNames) {
    try {
      std::shared_ptr<const Table> table = SharedStageTable(resource);
      const int row = CurrentStageRow(*table, stageNum);
      if (row < 1) continue;
      const int vip = TSVReaderUtils::ReadInt(*table, row, MyStageManager::ColumnVip, resource);
      if (vip > 0 || (vip == 0 && !startVipDone)) return true;
    } catch (const ContentError&) {
      // the stage manager reports a broken table or row
    }
  }
  return false;
}

Stage* StageBuilder::BuildStageObject(MyStageManager& manager, const std::string& name) {
  // Built as the scene is: fields first, Awake when the stage comes in.
  engine::DeferAwakeScope defer(engine::Engine::Current());
  try {
    return &BuildStage(StageObjectLoader::Load(name), manager.transform());
  } catch (const ContentError& e) {
    engine::Log::Error(e.what());
    manager.StageObjectErrors[name] = e.what();
    return nullptr;
  }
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
  earDark.AddComponent<engine::MeshRenderer>(engine::MeshCache::Current().Disc(EarLayout::DeepRadius * 1.2f, 32),
                                             engine::Materials::Get("EarDark"));
  earDark.SetActive(false);
  manager.EarDark = &earDark;

  // Only the stages this load can meet; a start-of-play VIP is offered once
  // a run, and the object that remembers it outlives the loads.
  const int stageNum = Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(GameMaster::StageNumKey, 0);
  const bool startVipDone = MyBeginVipManager::IsInstantiated() && MyBeginVipManager::Instance()->VipDone();
  for (const std::string& name : StageObjectNamesForLoad(stageNum, VipPossible(stageNum, startVipDone)))
    BuildStageObject(manager, name);
  manager.MakeStageObject = [](MyStageManager& m, const std::string& name) { return BuildStageObject(m, name); };

  ctx.stageManager = &manager;
  ctx.Add("StageManager", root);
  ctx.Add("EarDark", earDark);
}

}  // namespace Velmora
