/*
 * Ends a stage by loading the active scene again, and registers the rule for the interstitial
 * shown in between. Every entry point except Next checks and sets NoTrigger, so one request per
 * scene gets through. Init must run before ShowInterstitial for the rule to apply, since both use
 * the same key.
 */
#include "game/core/SceneChange.h"

#include "engine/core/Engine.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameLinks.h"
#include "game/core/GameMaster.h"
#include "game/core/Stage.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/conditions/ConditionFactory.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Velmora {

using Tidekit::Conditions::ConditionFactory;

void SceneChange::Init() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  using Op = Tidekit::Conditions::Calculator::CompareOperation;
  const Op ge = Op::GreaterThanOrEqualTo;
  auto a =
      ConditionFactory::All({ConditionFactory::IntervalFromInstall(gm->IntervalFromInstallSeconds, ge),
                             ConditionFactory::IntervalFromOpen(gm->IntervalFromOpenSeconds, ge),
                             ConditionFactory::IntervalFromLastRewardAdSuccess(gm->IntervalFromRewardAdSeconds, ge)});
  // The three minimum times in a must all have passed, but in b either enough time or enough plays
  // since the last interstitial will do.
  auto b = ConditionFactory::Any(
      {ConditionFactory::IntervalFromLastInterstitialAd(gm->IntervalFromLastInterstitialAdSeconds, ge),
       ConditionFactory::PlayCountFromLastInterstitialAd(gm->CountFromLastInterstitialAd, ge)});
  auto& ads = Tidekit::Ads::AdManager::Instance();
  ads.SetConditionToShow(std::string(GameOverKey), ConditionFactory::All({a, b}));
  ads.ShowBanner();
}

void SceneChange::ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailure) {
  GameLinks::ShowInterstitialWithKey(std::string(GameOverKey), std::move(onSuccess), std::move(onFailure));
}

// Next follows after 0.5 + 1.5 = 2 seconds, which leaves room for the half-second walk started by
// FadeOutHuman.
void SceneChange::FadeOutHumanToNext() {
  if (NoTrigger) return;
  NoTrigger = true;
  GameMaster* gm = GameMaster::Instance();
  if (gm)
    if (Velmora::Stage* stage = gm->Stage()) stage->FadeOutHuman();
  auto seq = engine::Sequence::Create();
  seq.AppendInterval(0.5f).AppendInterval(1.5f).AppendCallback(engine::WeakCall(this, &SceneChange::Next));
  seq.SetTarget(this);
}

// Has no NoTrigger check because FadeOutHumanToNext has already set the flag by the time this
// runs. Success is reported before the reload.
void SceneChange::Next() {
  if (GameMaster* gm = GameMaster::Instance()) gm->StageSuccess();
  ReloadActiveScene();
}

void SceneChange::Retry() {
  if (NoTrigger) return;
  NoTrigger = true;
  ReloadActiveScene();
}

void SceneChange::DebugNext() {
  if (NoTrigger) return;
  NoTrigger = true;
  // Moves the number on directly, without going through StageSuccess.
  if (GameMaster* gm = GameMaster::Instance()) gm->SetStageNum(gm->StageNum() + 1);
  ReloadActiveScene();
}

void SceneChange::Prev() {
  if (NoTrigger) return;
  NoTrigger = true;
  // Clears the whole encrypted store before the reload, not just the stage number.
  Tidekit::IOUtility::EncryptedPrefs::DeleteAll();
  ReloadActiveScene();
}

void SceneChange::ReloadActiveScene() {
  engine::SceneManager& scenes = engine::Engine::Current().scenes();
  scenes.LoadScene(scenes.GetActiveScene().name());
}

}  // namespace Velmora
