#pragma once
// SceneChange: the scene reload between stages and the rule under which the
// between-stages interstitial may show. The first transition request of a
// scene wins; later ones are ignored.
#include <functional>
#include <string_view>

#include "engine/scene/Component.h"

namespace Velmora {

class SceneChange : public engine::Behaviour {
 public:
  static constexpr std::string_view GameOverKey = "GameOver";

  /// Once a transition has begun, further requests of this scene are ignored.
  bool NoTrigger = false;

  /// Hands the "GameOver" interstitial rule to the ad manager and shows the banner.
  void Init();
  /// Shows the "GameOver" interstitial (with the pre-ads dialog when the game
  /// master says so); exactly one callback runs.
  void ShowInterstitial(std::function<void()> onSuccess, std::function<void()> onFailure);
  /// Leaving a cleared stage: the patient walks out, then Next().
  void FadeOutHumanToNext();
  /// StageSuccess, then the scene is loaded again.
  void Next();
  /// Loads the scene again with the same stage.
  void Retry();
  void DebugNext();
  void Prev();

  /// Loads the active scene again by its name.
  static void ReloadActiveScene();
};

}  // namespace Velmora
