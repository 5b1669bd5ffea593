#pragma once
// PreAdsDialog: announces a full-screen ad for `delay` seconds before the ad
// manager is asked to show it. While the ad plays, a close button appears
// after 1.5 × delay so the user can leave when the ad never comes back; one
// request at a time, and each request is answered exactly once.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/ads/AdManager.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Tidekit::Ads::UI {

class PreAdsDialogAnimation;

class PreAdsDialog final : public engine::Behaviour {
 public:
  static constexpr const char* PrefabName = "TidekitPreAdsDialog";
  /// Localization keys of the dialog's title and message.
  static constexpr const char* KeyForTitle = "tidekit.ads.preads.title";
  static constexpr const char* KeyForMessage = "tidekit.ads.preads.desc";

  float delay = 1.0f;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<PreAdsDialogAnimation> animation;
  /// Filled from the localization table each time the dialog shows.
  engine::Ref<engine::Text> titleLabel;
  engine::Ref<engine::Text> messageLabel;

  void ShowInterstitial(AdManager::SuccessCallback onSuccess, AdManager::FailureCallback onFailure,
                        const AdManager::StartCallback& onStart);
  void ShowInterstitialWithKey(const std::string& key, AdManager::SuccessCallback onSuccess,
                               AdManager::FailureCallback onFailure, const AdManager::StartCallback& onStart);
  void ShowAppOpenAd(AdManager::SuccessCallback onSuccess, AdManager::FailureCallback onFailure,
                     const AdManager::StartCallback& onStart);
  void ShowAppOpenAdWithKey(const std::string& key, AdManager::SuccessCallback onSuccess,
                            AdManager::FailureCallback onFailure, const AdManager::StartCallback& onStart);

  void Show();
  void StartAd();
  void HideAll();
  /// Bound to the close button: the request ends with FailedToPlay.
  void OnClickCloseButton();

  [[nodiscard]] float Delay() const { return delay; }
  [[nodiscard]] bool IsShown() const { return isShown_; }
  [[nodiscard]] AdType adType() const { return adType_; }

  static void RegisterPrefab();
  static engine::GameObject& Build(engine::Transform* parent);
  /// The dialog without an animation component, for a game's own variant.
  static engine::GameObject& BuildWithoutAnimation(engine::Transform* parent);

 private:
  // One request through the dialog; `answered` makes its first answer win.
  struct Request {
    AdManager::FailureCallback onFailure;
    bool answered = false;
  };
  bool Begin(AdType type, AdError check, AdManager::FailureCallback onFailure, const AdManager::StartCallback& onStart);
  template <class Show>
  void AfterDelay(Show show);
  using ShowWithKey = void (AdManager::*)(const std::string&, AdManager::SuccessCallback, AdManager::FailureCallback,
                                          const AdManager::StartCallback&);
  void ShowAfterDelay(ShowWithKey show, const std::string& key, AdManager::SuccessCallback onSuccess);
  static std::function<void(const std::function<void()>&)> Finisher(engine::Ref<PreAdsDialog> self,
                                                                    std::shared_ptr<Request> request);

  bool isShown_ = false;
  AdType adType_ = AdType::Interstitial;
  std::shared_ptr<Request> request_;
  engine::RoutineHandle closeButtonRoutine_;
};

}  // namespace Tidekit::Ads::UI
