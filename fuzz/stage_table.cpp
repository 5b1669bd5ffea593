// The stage tables (assets/text/velmora*.tsv) as the stage manager reads
// them: the saved stage number picks a row, the row names a stage object
// and fills its gauges, a multi-stage group takes the following rows of its
// level, and a VIP customer's stage takes the gauges of the current row.
// The input's first two bytes choose the mode and the saved stage number;
// the rest is the table. Any table: the stage loads, or the load refuses
// with a ContentError that names the table; nothing else is thrown and
// nothing crashes.
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameMaster.h"
#include "game/core/MyStageManager.h"
#include "game/core/Stage.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/storage/KeyValueStore.h"

using Velmora::ContentError;
using Velmora::MyStageManager;

namespace {

struct StageScene {
  Velmora::GameMaster* master = nullptr;
  MyStageManager* manager = nullptr;
};

/// A game master (its start sequence off: the rules, not the flow) and a
/// stage manager with the stage objects the shipped tables name.
StageScene& Scene() {
  static StageScene scene = [] {
    engine::TestHost& host = fuzzsupport::Host();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    // The saved stage number changes with every input: kept in memory only.
    Tidekit::Storage::KeyValueStore::Get(std::string(Tidekit::IOUtility::EncryptedPrefs::StoreName)).AutoSave = false;
    host.engine().BeginDeferAwake();
    StageScene s;
    s.master = &engine::GameObject::Create("Managers").AddComponent<Velmora::GameMaster>();
    s.manager = &engine::GameObject::Create("StageManager").AddComponent<MyStageManager>();
    s.master->set_enabled(false);
    auto add = [&](const std::string& name) {
      auto& stage = engine::GameObject::Create(name, &s.manager->transform()).AddComponent<Velmora::Stage>();
      stage.StageTypes = {Velmora::StageType::Cotton};
    };
    for (int i = 1; i <= 40; ++i) add(MyStageManager::StageObjectName(std::to_string(i)));
    for (int i = 1; i <= 4; ++i) add(MyStageManager::VipStageObjectName(i));
    host.engine().EndDeferAwake();
    return s;
  }();
  return scene;
}

void CheckNamesTheTable(const ContentError& e, const std::string& table) {
  const std::string what = e.what();
  fuzzsupport::Require(what.find(table) != std::string::npos || what.find("stage manager") != std::string::npos,
                       "a content error does not name the table: " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzzsupport::NextInput();
  StageScene& s = Scene();
  const uint8_t mode = data[0];
  s.master->IsMultiStageMode = mode & 1;
  s.master->IsToolAndSkinGaugeMode = mode & 2;
  s.master->UseRewardUnlockToolSkin = mode & 4;
  const int stageNum = (mode & 8) ? -static_cast<int>(data[1]) : static_cast<int>(data[1]) * ((mode & 16) ? 97 : 1);
  Tidekit::IOUtility::EncryptedPrefs::SetEncryptedInt("StageNum", stageNum);

  MyStageManager& m = *s.manager;
  const std::string table = m.StageSettingFileName();
  engine::Resources& resources = fuzzsupport::Host().engine().resources();
  resources.ClearOverrides();
  resources.SetOverride(table, std::string(fuzzsupport::Text(data + 2, size - 2)));
  m.StageChache = nullptr;
  m.MultiStages.clear();
  m.MultiStageAddIndex = 0;
  m.GaugeStageCount = 0;
  try {
    Velmora::Stage* stage = m.LoadData();
    fuzzsupport::Require(stage != nullptr, "the stage manager loaded no stage and told nothing");
    fuzzsupport::Require(m.StageIndex() >= 0 && m.StageIndex() < m.StageCount, "the stage index is off the table");
    (void)m.StageClearGetItem();
    for (int i = 0; i < 8 && m.LoadNextStage(); ++i) {
    }
    m.MultiStageAddIndex = 0;
    (void)m.LoadGaugeStage();
    (void)m.MultiStageCount();
    (void)m.LoadStageVIP(1 + mode % 4);
  } catch (const ContentError& e) {
    CheckNamesTheTable(e, table);
  }
  return 0;
}
