#pragma once
// GameSceneFixture: the whole game scene on a test engine — a fresh data
// directory, the SDK's statics reset, consent given, the dummy ads started —
// with helpers to reach the start button, start the stage and read the
// game master and the stage manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/core/MyStageManager.h"
#include "game/core/Stage.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "game/scene/GameScene.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace gametest {

class GameSceneFixture : public ::testing::Test {
 protected:
  GameSceneFixture() : host(HostOptions()) {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::Ads::AdManager::SetConsentQuery([] { return true; });
  }
  ~GameSceneFixture() override {
    host.engine().Shutdown();
    Tidekit::Ads::AdManager::SetConsentQuery({});
    Tidekit::Platform::AdSdkRegistry::Clear();
  }

 public:
  static engine::TestHost::Options HostOptions() {
    engine::TestHost::Options o;
    o.seed = 99;
    return o;
  }

 protected:
  /// Lays GameMaster settings over the shipped ones (before LoadGame).
  void GameSettings(const std::string& json) { host.engine().resources().SetOverride("Settings/GameMaster", json); }

  /// Starts the ad mediation and ad units as the start-up does.
  void StartAds() {
    bool done = false;
    auto& ads = Tidekit::Ads::AdManager::Instance();
    ads.InitAdMediation([&](bool) { done = true; });
    host.StepUntil([&] { return done; }, 5);
    ads.InitAdUnits();
  }

  /// Registers and loads the scene "Game" (every load of it with
  /// `options`); runs one frame so Start runs.
  void LoadGame(Velmora::GameSceneOptions options = {}) {
    Velmora::GameScene::Register(host.engine(), options);
    host.engine().scenes().LoadSceneNow(Velmora::GameScene::SceneName);
    host.Step();
  }

  Velmora::GameMaster& gm() { return *Velmora::GameMaster::Instance(); }
  Velmora::MyStageManager& stages() { return *Velmora::MyStageManager::Instance(); }
  Velmora::Stage& stage() { return *gm().Stage(); }

  void SetStageNum(int n) { Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("StageNum", n); }
  int SavedStageNum() { return Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt("StageNum", 0); }

  /// Steps past the patient's walk-in (the start button's moment); false
  /// when the stage could not be loaded.
  bool StepToStartButton() {
    host.StepSeconds(0.75);  // the walk-in takes 0.5 s
    return gm().LoadError().empty() && gm().Stage() != nullptr;
  }

  /// Log lines that are exactly `line`.
  int LinesEqual(const std::string& line) {
    int n = 0;
    for (const auto& l : host.log().Lines()) n += l == line;
    return n;
  }

  /// GameStart, then steps until the player may operate the tool.
  bool StartStage() {
    gm().GameStart();
    return host.StepUntil([&] { return gm().StartFlag; }, 5);
  }

  /// Scene loads so far (each stage is one).
  int Loads() { return host.engine().scenes().loadCount(); }

  engine::TestHost host;
};

/// A small scene for the core's own rules: a game master, a stage manager
/// with the stage objects a test makes, and stage tables laid over the
/// shipped ones.
class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() : host(GameSceneFixture::HostOptions()) {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    host.engine().BeginDeferAwake();
    managers = &engine::GameObject::Create("Managers");
    master = &managers->AddComponent<Velmora::GameMaster>();
    manager = &engine::GameObject::Create("StageManager").AddComponent<Velmora::MyStageManager>();
    master->set_enabled(false);  // the rules, not the flow: no start sequence
  }
  ~CoreFixture() override {
    if (deferring_) host.engine().EndDeferAwake();
    host.engine().Shutdown();
  }
  /// A stage object under the stage manager.
  Velmora::Stage& AddStage(const std::string& name,
                           std::vector<Velmora::StageType> steps = {Velmora::StageType::Cotton}) {
    auto& go = engine::GameObject::Create(name, &manager->transform());
    auto& s = go.AddComponent<Velmora::Stage>();
    s.StageTypes = std::move(steps);
    return s;
  }
  /// Lays a stage table over the resource `name`; rows are joined by LF.
  void Table(const std::string& name, const std::vector<std::string>& rows) {
    std::string text = "No\tId\tTool\tx\tSkin\tx\tGroup\tToolSkin\tVip";
    for (const auto& r : rows) text += "\n" + r;
    host.engine().resources().SetOverride(name, text);
  }
  /// Ends the builder's deferred-Awake scope (Awake runs once).
  void Ready() {
    if (!deferring_) return;
    deferring_ = false;
    host.engine().EndDeferAwake();
  }
  void SetStageNum(int n) { Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("StageNum", n); }

  engine::TestHost host;
  engine::GameObject* managers = nullptr;
  Velmora::GameMaster* master = nullptr;
  Velmora::MyStageManager* manager = nullptr;

 private:
  bool deferring_ = true;
};

}  // namespace gametest
