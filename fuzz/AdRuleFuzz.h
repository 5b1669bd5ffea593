#pragma once
// The interstitial rule of the placement "GameOver" as the game sets it at
// the start of a stage: a game master whose ad-rule fields come from its
// settings or the remote configuration, and the scene-change component
// that builds the rule from them and hands it to the ad manager.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameMaster.h"
#include "game/core/SceneChange.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/MainThreadActionContainer.h"

namespace fuzzsupport {

struct AdRuleScene {
  Velmora::GameMaster* master = nullptr;
  Velmora::SceneChange* sceneChange = nullptr;
};

inline AdRuleScene& AdRule() {
  static AdRuleScene scene = [] {
    engine::TestHost& host = Host();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::Ads::AdManager::SetConsentQuery([] { return true; });
    host.engine().BeginDeferAwake();
    AdRuleScene s;
    engine::GameObject& managers = engine::GameObject::Create("Managers");
    s.master = &managers.AddComponent<Velmora::GameMaster>();
    s.master->set_enabled(false);
    s.sceneChange = &engine::GameObject::Create("SceneChange").AddComponent<Velmora::SceneChange>();
    host.engine().EndDeferAwake();
    return s;
  }();
  return scene;
}

/// Builds the rule from the game master's fields as they stand and asks
/// the ad manager whether the placement may show.
inline void CheckGameOverRule() {
  AdRuleScene& s = AdRule();
  s.sceneChange->Init();
  (void)Tidekit::Ads::AdManager::Instance().ShouldShowAd(std::string(Velmora::SceneChange::GameOverKey));
}

}  // namespace fuzzsupport
