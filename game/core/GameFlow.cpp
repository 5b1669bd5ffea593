// The flow of one stage: GameMaster's start, zoom-in, next ear, clear, fail
// and skip sequences, and the rewarded-ad request of the screens.
#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ClinicRoom.h"
#include "game/core/Ear.h"
#include "game/core/EnvironmentController.h"
#include "game/core/GameLinks.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/core/MyCamera.h"
#include "game/core/MyStageManager.h"
#include "game/core/SceneChange.h"
#include "game/core/Stage.h"
#include "sdk/ads/AdManager.h"
#include "sdk/records/StageScoreManager.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Velmora {

namespace {

MyStageManager* StageManager() { return MyStageManager::Instance(); }

void SetFog(bool on) { engine::RenderSettings::Current().fog = on; }

}  // namespace

// ---- Start ----

void GameMaster::Start() { StartRoutine(StartSequence()); }

engine::Routine GameMaster::StartSequence() {
  engine::Log::Info("GameMaster Start!");
  if (!UseRemoteConfig()) {
    if (UseRewardUnlockToolSkin) IsToolAndSkinGaugeMode = true;
    AfterStart();
    co_return;
  }
  GameLinks::LoadingShow();
  ListenForRemoteConfig();
  // The wait ends at the latest when the manager's fetch time-out has passed
  // in game time or in real time, whichever comes first: a server that
  // never answers must not hold the stage behind the loading screen (game
  // time runs ahead of real time in a headless run; it stands still while
  // the time scale is 0).
  auto& rc = Tidekit::RemoteConfig::RemoteConfigManager::Instance();
  double limit = rc.timeout.TotalSeconds();
  if (!(limit > 0)) limit = Tidekit::RemoteConfig::RemoteConfigManager::DefaultTimeout.TotalSeconds();
  const double gameStart = engine::Time::time();
  const double realStart = engine::Time::unscaledTime();
  auto ended = engine::WeakCall(this, [limit, gameStart, realStart](GameMaster& gm) {
    return gm.fetchEnded_ || engine::Time::time() - gameStart >= limit ||
           engine::Time::unscaledTime() - realStart >= limit;
  });
  co_yield engine::Wait::Until(ended);
  if (!fetchEnded_) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", limit);
    engine::Log::Warning(std::string("RemoteConfig: no answer within ") + seconds +
                         " s; the stage starts with the defaults");
    EndFetch();
  }
  engine::Log::Info("RemoteConfig.isEndFetch");
  GameLinks::LoadingHide();
  AfterStart();
}

void GameMaster::ListenForRemoteConfig() {
  auto& rc = Tidekit::RemoteConfig::RemoteConfigManager::Instance();
  auto applyFetched = engine::WeakCall(this, [](GameMaster& gm, bool) {
    // An answer after the wait gave up is not applied to this stage: it
    // started with the defaults (the next scene load reads it).
    if (gm.fetchEnded_) return;
    gm.ApplyRemoteConfig();
    gm.EndFetch();
  });
  auto endWithDefaults = engine::WeakCall(this, [](GameMaster& gm) {
    if (gm.fetchEnded_) return;
    gm.EndFetch();
  });
  rc.AddFetchedForABTestEventListener(
      [applyFetched] {
        engine::Log::Info("RemoteConfig Fetch Success!");
        // Read the values once they are the active ones.
        Tidekit::RemoteConfig::RemoteConfigManager::Instance().ActivateFetched(applyFetched);
      },
      [endWithDefaults](Tidekit::RemoteConfig::RemoteConfigManager::Error) {
        engine::Log::Info("RemoteConfig Fetch Failed!");
        endWithDefaults();
      });
  // Nobody may have asked for the fetch yet; the wait needs one to end.
  if (rc.state() == Tidekit::RemoteConfig::RemoteConfigManager::State::Idle)
    rc.FetchAsyncAndActivateFetched([](bool) {});
}

void GameMaster::EndFetch() {
  if (UseRewardUnlockToolSkin) IsToolAndSkinGaugeMode = true;
  fetchEnded_ = true;
}

namespace {

// The remote value of an ad-rule interval or count; a negative one (there
// is no such interval) keeps the current value, with a warning. Values that
// are no number, not finite or out of range are refused by the manager.
template <class T>
T RemoteAdRuleValue(const std::string& key, T current) {
  auto& rc = Tidekit::RemoteConfig::RemoteConfigManager::Instance();
  T value;
  if constexpr (std::is_same_v<T, float>)
    value = rc.GetFloat(key, current);
  else
    value = rc.GetInt(key, current);
  if (value >= 0) return value;
  engine::Log::Warning("RemoteConfig: " + key + " may not be negative; keeping " + std::to_string(current));
  return current;
}

}  // namespace

void GameMaster::ApplyRemoteConfig() {
  auto& rc = Tidekit::RemoteConfig::RemoteConfigManager::Instance();
  IntervalFromLastInterstitialAdSeconds =
      RemoteAdRuleValue("interval_from_last_interstitial_ad_seconds", IntervalFromLastInterstitialAdSeconds);
  IntervalFromInstallSeconds = RemoteAdRuleValue("interval_from_install_seconds", IntervalFromInstallSeconds);
  IntervalFromOpenSeconds = RemoteAdRuleValue("interval_from_open_seconds", IntervalFromOpenSeconds);
  IntervalFromRewardAdSeconds = RemoteAdRuleValue("interval_from_reward_ad_seconds", IntervalFromRewardAdSeconds);
  CountFromLastInterstitialAd = RemoteAdRuleValue("count_from_last_interstitial_ad", CountFromLastInterstitialAd);
  UseRewardGetTool = rc.GetBool("use_reward_get_tool", UseRewardGetTool);
  UsePreAdsDialog = rc.GetBool("use_pre_ads_dialog", UsePreAdsDialog);
}

void GameMaster::AfterStart() {
  if (Velmora::SceneChange* sc = SceneChange()) sc->Init();
  Velmora::Stage* stage = Stage();
  if (!stage) return;  // broken content: logged, the stage does not start
  const int level = StageNum() + 1;
  if (GetVIP(level) == 0) {
    const int v = stage->VipValue;
    int vip = 0;
    if (v > 0) {
      vip = v;
    } else if (v == 0 && !GameLinks::VipDone()) {
      const int r = engine::Engine::Current().random().Range(1, 5);
      vip = level > 10 ? r : 3;
    }
    if (vip > 0) {
      try {
        StageManager()->SetVIP(vip, level);
        GameLinks::VipCustomerShow();
      } catch (const ContentError& e) {
        loadError_ = e.what();
        engine::Log::Error(std::string("The stage cannot start: ") + e.what());
        return;
      }
    }
  }
  GameLinks::SetVipDone(true);
  Init();
  ShowStart();
  GameLinks::ClinicRoomSkinFloorInitializeSetting();
}

void GameMaster::Init() {
  if (engine::GameObject* tray = Tray()) tray->SetActive(false);
  if (engine::GameObject* room = Room()) room->SetActive(true);
  Velmora::Stage* stage = Stage();
  if (!stage) return;
  Velmora::Human* human = Human();
  if (human && stage->IsVIP) human->SetHumanType(stage->HumanType);
  if (human) human->Init();
  stage->gameObject().SetActive(true);
  stage->Init();
  StageManager()->MultiStages.emplace_back(stage);
  SetFog(false);
  GameLinks::ClinicRoomSkinFloorUIInitializeSetup();
  Tidekit::Records::StageScoreManager::Default().StartStage(StageNum());
}

void GameMaster::ShowStart() {
  SetSkins();
  if (Velmora::Stage* stage = Stage()) stage->FadeInHuman();
}

void GameMaster::SetSkins() {
  for (ClinicRoomSkin skin : kAllClinicRoomSkins)
    if (GetClinicRoomSkin(skin) == 1) GameLinks::ClinicRoomShowSkin(skin);
  ReloadClinicSkin();
}

void GameMaster::ReloadClinicSkin() {
  engine::GameObject* station = ClinicRoomSkinFloorStation();
  engine::GameObject* items = GameLinks::ClinicRoomItemsObject();
  if (!station || !items) return;
  for (engine::Transform* child : station->transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    for (engine::Transform* item : items->transform().children())
      if (item->gameObject().name() == child->gameObject().name()) {
        item->gameObject().SetActive(true);
        break;
      }
  }
}

void GameMaster::SkinGetCheck(ClinicRoomSkin clinicRoomSkin) {
  if (GetClinicRoomSkin(clinicRoomSkin) != 0) {
    ShowStart();
    return;
  }
  GameLinks::SkinGetSetRewordMode();
  GameLinks::NewSkinViewStartView(clinicRoomSkin);
}

// ---- Zoom into the ear ----

void GameMaster::GameStart() { StartRoutine(GameStartSequence()); }

engine::Routine GameMaster::GameStartSequence() {
  Velmora::Stage* stage = Stage();
  if (!stage) co_return;
  engine::Ref<Velmora::Stage> stageRef(stage);
  GameLinks::RoomItemUpgradeHide();
  GameLinks::SkinSettingHide();
  GameLinks::ToolDeactivate();
  stage->StartMove();
  if (stage->IsDark)
    if (engine::GameObject* filter = DarkEarFilter()) filter->SetActive(true);
  if (engine::GameObject* room = Room()) room->SetActive(false);
  if (Velmora::MyCamera* camera = MyCamera()) camera->SetStartPosition();
  co_yield engine::Wait::Seconds(0.5);

  if (Velmora::MyCamera* camera = MyCamera()) camera->StartCameraMove();
  co_yield engine::Wait::Seconds(0.46);

  SetFog(true);
  if (stageRef && stageRef->IsDark) {
    SetDark(true);
    if (engine::GameObject* filter = DarkEarFilter()) filter->SetActive(false);
  }
  if (engine::GameObject* tray = Tray()) tray->SetActive(true);
  GameLinks::ToolFadeIn(engine::WeakCall(this, [](GameMaster& gm) {
    gm.SetStartFlag(true);
    Velmora::Stage* s = gm.Stage();
    if (s && s->UseTutorial) GameLinks::TutorialFingerShow(5.0f);
  }));
  GameLinks::ProgressShow();
  GameLinks::SkipFadeIn();
}

// ---- Between steps and ears ----

void GameMaster::ToolClearWithInterstitial(std::function<void()> callback) {
  auto shown = [callback] {
    engine::Log::Info("Interstitial");
    if (callback) callback();
  };
  auto notShown = [callback] {
    engine::Log::Info("Not Interstitial");
    if (callback) callback();
  };
  if (Velmora::SceneChange* sc = SceneChange())
    sc->ShowInterstitial(shown, notShown);
  else
    notShown();
}

void GameMaster::GameClearWithInterstitial() {
  ToolClearWithInterstitial(engine::WeakCall(this, &GameMaster::GameClear));
}

namespace {

// The group's next ear: for a VIP the next VIP stage with the gauge's ends
// of the gauge stage, else the next stage of the same group with the coins
// carried on. Null when there is none (or it is broken).
Velmora::Stage* LoadNextEarStage(MyStageManager& manager, const Velmora::Stage& s) {
  try {
    if (s.IsVIP) {
      Velmora::Stage* n = manager.LoadNextStageVIP();
      if (!n) return nullptr;
      Velmora::Stage* g = manager.LoadGaugeStage();
      n->BeginNewToolGauge = s.BeginNewToolGauge;
      n->BeginSkinGauge = s.BeginSkinGauge;
      n->EndNewToolGauge = g->EndNewToolGauge;
      n->EndSkinGauge = g->EndSkinGauge;
      engine::Log::Info(std::to_string(n->BeginNewToolGauge) + " -> " + std::to_string(n->EndNewToolGauge));
      engine::Log::Info(std::to_string(n->BeginSkinGauge) + " -> " + std::to_string(n->EndSkinGauge));
      return n;
    }
    Velmora::Stage* n = manager.LoadNextStage();
    if (!n || n->MultiStageLevel != s.MultiStageLevel) return nullptr;
    n->BeginNewToolGauge = s.BeginNewToolGauge;
    n->BeginSkinGauge = s.BeginSkinGauge;
    n->StageClearCoin += s.StageClearCoin;
    return n;
  } catch (const ContentError& e) {
    engine::Log::Error(std::string("The next ear cannot be loaded: ") + e.what());
    return nullptr;
  }
}

// The new ear waits behind the camera, ten units back. The camera is
// already inside the canal: the new ear comes in as the first one looks
// once the camera has flown in, lobe out of the way.
void StageIncomingEar(const MyStageManager& manager, Velmora::Stage& n, const engine::Vector3& home) {
  n.transform().set_position(home + engine::Vector3(0, 0, 10));
  n.gameObject().SetActive(true);
  if (Velmora::Ear* ear = n.Ear()) {
    ear->SetEarInsideType(manager.EarInsideType());
    if (ear->Earlobe) ear->Earlobe->SetActive(false);
  }
}

void ShowNextEarProgress(MyStageManager& manager, Velmora::Stage& n) {
  GameLinks::ProgressHide();
  manager.StageChache = &n;
  GameLinks::ProgressResetIndex();
  GameLinks::ProgressMultiStageNext();
  GameLinks::ProgressShow();
}

}  // namespace

bool GameMaster::MoveNextEar() {
  MyStageManager* manager = StageManager();
  Velmora::Stage* s = Stage();
  if (!manager || !s) return false;
  if (!manager->MultiStageBaseEar) manager->MultiStageBaseEar = s->Ear();
  Velmora::Ear* baseEar = manager->MultiStageBaseEar.get();
  const engine::Vector3 p = baseEar ? baseEar->transform().position() : engine::Vector3(0);
  Velmora::Stage* n = LoadNextEarStage(*manager, *s);
  if (!n) return false;

  engine::Transform& nt = n->transform();
  const engine::Vector3 e = nt.position();
  StageIncomingEar(*manager, *n, e);
  // Every ear of the group is built in the same place: the one just played
  // steps back with the base ear, so no two ears are ever in one place.
  Velmora::Ear* doneEar = s->Ear();
  if (doneEar == baseEar || doneEar == n->Ear()) doneEar = nullptr;
  const engine::Vector3 q = doneEar ? doneEar->transform().position() : engine::Vector3(0);
  ShowNextEarProgress(*manager, *n);

  SetDark(n->IsDark);
  GameLinks::LevelAddLevel();
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::Move(nt, e, 1.0f));
  if (baseEar) seq.Join(engine::tween::Move(baseEar->transform(), p - engine::Vector3(0, 0, 10), 1.0f));
  if (doneEar) seq.Join(engine::tween::Move(doneEar->transform(), q - engine::Vector3(0, 0, 10), 1.0f));
  return true;
}

// ---- Clear, skip, fail ----

void GameMaster::GameClear() {
  clearStarted_ = true;
  StartRoutine(GameClearSequence());
}

engine::Routine GameMaster::GameClearSequence() {
  SetStartFlag(false);
  co_yield engine::Wait::Seconds(0.1);
  GameLinks::ProgressHide();
  Velmora::Stage* stage = Stage();
  if (stage) stage->ClearMove();
  SetFog(false);
  if (engine::GameObject* room = Room()) room->SetActive(true);
  if (Velmora::MyCamera* camera = MyCamera()) camera->CameraChange();
  bool anyDark = false;
  if (IsMultiStageMode) {
    for (const auto& ref : StageManager()->MultiStages)
      if (ref && ref->IsDark) anyDark = true;
  }
  if (stage && stage->IsDark) anyDark = true;
  if (anyDark) SetDark(false);
  GameLinks::ClearUIShowResult();
  if (auto* fx = ConfettiCracker()) fx->Play();
  if (auto* fx = ConfettiShower()) fx->Play();
  for (const auto& heart : HeartStreams())
    if (auto* fx = heart.get()) fx->Play();
}

void GameMaster::StageSkip() {
  GameLinks::ToolSetNotMove();
  if (Velmora::Stage* stage = Stage()) stage->SkipStageHideObjects();
  GameClear();
}

void GameMaster::GameFaild() { StartRoutine(GameFaildSequence()); }

engine::Routine GameMaster::GameFaildSequence() {
  FaildFlag = true;
  GameLinks::SkipHide();
  co_yield engine::Wait::Seconds(0.3);
  GameLinks::OnRetryUI();
  Tidekit::Records::StageScoreManager::Default().Fail(StageNum());
}

void GameMaster::StageSuccess() {
  const bool multi = StageManager() && StageManager()->EarInsideType() == EarInsideType::Multi;
  const int times = multi ? std::max(1, StageManager()->MultiStageCount()) : 1;
  // The records and the stage number of one clear reach the store in one save.
  Tidekit::IOUtility::EncryptedPrefs::SetMultiKeysScope([&] {
    for (int i = 0; i < times; ++i) {
      Tidekit::Records::StageScoreManager::Default().Success(StageNum(), 0, 0);
      SetStageNum(StageNum() + 1);
    }
  });
}

// ---- Ads and lighting ----

void GameMaster::ShowRewardVideo(std::string_view key, std::function<void()> onSuccess,
                                 std::function<void()> onFailuer) {
  auto& ads = Tidekit::Ads::AdManager::Instance();
  if (!ads.IsRewardBasedVideoLoaded()) return;
  engine::Log::Info("ShowRewardVideo." + std::string(key));
  ads.ShowRewardBasedVideoWithKey(
      std::string(key),
      [onSuccess](const Tidekit::Ads::AdReward&) {
        engine::Log::Info("ShowRewardVideo.success");
        if (onSuccess) onSuccess();
      },
      [onFailuer](Tidekit::Ads::AdError) {
        engine::Log::Info("ShowRewardVideo.failuer");
        if (onFailuer) onFailuer();
      });
}

void GameMaster::SetDark(bool enabled) {
  if (Velmora::EnvironmentController* env = EnvironmentController())
    env->setLightMode = enabled ? EnvironmentLightMode::Color : EnvironmentLightMode::Skybox;
  if (engine::Light* light = MainLight()) light->gameObject().SetActive(!enabled);
  if (engine::Light* light = PointLight()) light->gameObject().SetActive(enabled);
  if (engine::Light* light = DarkLight()) light->gameObject().SetActive(enabled);
}

}  // namespace Velmora
