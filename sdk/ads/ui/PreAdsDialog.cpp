#include "sdk/ads/ui/PreAdsDialog.h"

#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdManagerRunner.h"
#include "sdk/ads/ui/PreAdsDialogAnimation.h"
#include "sdk/core/ComponentExtensions.h"

namespace Tidekit::Ads::UI {

void PreAdsDialog::ShowInterstitial(AdManager::SuccessCallback s, AdManager::FailureCallback f,
                                    AdManager::StartCallback st) {
  ShowInterstitialWithKey(AdManager::DefaultInterstitialKey, std::move(s), std::move(f), std::move(st));
}

void PreAdsDialog::ShowAppOpenAd(AdManager::SuccessCallback s, AdManager::FailureCallback f,
                                 AdManager::StartCallback st) {
  ShowAppOpenAdWithKey(AdManager::DefaultAppOpenKey, std::move(s), std::move(f), std::move(st));
}

bool PreAdsDialog::Begin(AdType type, AdError check, AdManager::FailureCallback onFailure,
                         AdManager::StartCallback onStart) {
  if (check != AdError::None) {
    if (onFailure) onFailure(check);
    return false;
  }
  if (isShown_) {
    if (onFailure) onFailure(AdError::FailedToPlay);
    return false;
  }
  adType_ = type;
  request_ = std::make_shared<Request>();
  request_->onFailure = std::move(onFailure);
  Show();
  if (onStart) onStart();
  return true;
}

template <class ShowAd>
void PreAdsDialog::AfterDelay(ShowAd showAd) {
  engine::Ref<PreAdsDialog> self = this;
  std::weak_ptr<Request> weak = request_;
  ComponentExtensions::DoAfterSecondsRealtime(AdManagerRunner::Ensure(), delay, [self, weak, showAd] {
    auto request = weak.lock();
    if (!request || request->answered) return;
    showAd(self, request);
  });
}

std::function<void(const std::function<void()>&)> PreAdsDialog::Finisher(engine::Ref<PreAdsDialog> self,
                                                                       std::shared_ptr<Request> request) {
  // The first answer of the ad wins; it also closes the dialog if this
  // request is still the dialog's own.
  return [self, request](const std::function<void()>& answer) {
    if (request->answered) return;
    request->answered = true;
    answer();
    if (auto* d = self.get(); d && d->request_ == request) {
      d->request_.reset();
      d->HideAll();
    }
  };
}

void PreAdsDialog::ShowInterstitialWithKey(const std::string& key, AdManager::SuccessCallback onSuccess,
                                           AdManager::FailureCallback onFailure, AdManager::StartCallback onStart) {
  auto& ads = AdManager::Instance();
  if (delay <= 0) {
    ads.ShowInterstitialWithKey(key, std::move(onSuccess), std::move(onFailure), std::move(onStart));
    return;
  }
  if (!Begin(AdType::Interstitial, ads.EnsureCanShowInterstitial(key), std::move(onFailure), {})) return;
  if (onStart) onStart();
  AfterDelay([key, onSuccess](engine::Ref<PreAdsDialog> self, std::shared_ptr<Request> request) {
    auto finish = Finisher(self, request);
    AdManager::Instance().ShowInterstitialWithKey(
        key, [finish, onSuccess] { finish([&] { if (onSuccess) onSuccess(); }); },
        [finish, request](AdError e) { finish([&] { if (request->onFailure) request->onFailure(e); }); },
        [self] {
          if (auto* d = self.get()) d->StartAd();
        });
  });
}

void PreAdsDialog::ShowAppOpenAdWithKey(const std::string& key, AdManager::SuccessCallback onSuccess,
                                        AdManager::FailureCallback onFailure, AdManager::StartCallback onStart) {
  auto& ads = AdManager::Instance();
  if (delay <= 0 || !ads.ShouldShowPreAdsDialogForAppOpenAds()) {
    ads.ShowAppOpenAdWithKey(key, std::move(onSuccess), std::move(onFailure), std::move(onStart));
    return;
  }
  if (!Begin(AdType::AppOpen, ads.EnsureCanShowAppOpenAd(key), std::move(onFailure), {})) return;
  if (onStart) onStart();
  AfterDelay([key, onSuccess](engine::Ref<PreAdsDialog> self, std::shared_ptr<Request> request) {
    auto finish = Finisher(self, request);
    AdManager::Instance().ShowAppOpenAdWithKey(
        key, [finish, onSuccess] { finish([&] { if (onSuccess) onSuccess(); }); },
        [finish, request](AdError e) { finish([&] { if (request->onFailure) request->onFailure(e); }); },
        [self] {
          if (auto* d = self.get()) d->StartAd();
        });
  });
}

void PreAdsDialog::Show() {
  if (auto* b = closeButton.get()) b->SetActive(false);
  isShown_ = true;
  if (auto* a = animation.get())
    a->OnShown(adType_, delay);
  else
    gameObject().SetActive(true);
}

void PreAdsDialog::StartAd() {
  if (auto* a = animation.get()) a->OnStarted(adType_);
  engine::Ref<engine::GameObject> button = closeButton;
  std::weak_ptr<Request> weak = request_;
  ComponentExtensions::DoAfterSecondsRealtime(AdManagerRunner::Ensure(), delay * 1.5f, [button, weak] {
    auto request = weak.lock();
    if (!request || request->answered) return;
    if (auto* b = button.get()) b->SetActive(true);
  });
}

void PreAdsDialog::HideAll() {
  isShown_ = false;
  if (auto* a = animation.get())
    a->OnHidden(adType_);
  else
    gameObject().SetActive(false);
}

void PreAdsDialog::OnClickCloseButton() {
  auto request = std::exchange(request_, nullptr);
  if (request && !request->answered) {
    request->answered = true;
    if (request->onFailure) request->onFailure(AdError::FailedToPlay);
  }
  HideAll();
}

engine::GameObject& PreAdsDialog::Build(engine::Transform* parent) {
  using namespace engine;
  auto& root = GameObject::Create("PreAdsDialog", parent);
  root.AddComponent<Canvas>().sortingOrder = 31000;
  auto& dialog = root.AddComponent<PreAdsDialog>();

  auto& panel = GameObject::Create("Panel", &root.transform());
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 1};
  panelRect.sizeDelta = {0, 0};
  panel.AddComponent<Image>().color = Color(0, 0, 0, 0.6f);

  auto& iconObject = GameObject::Create("Icon", &panel.transform());
  auto& iconRect = iconObject.AddComponent<RectTransform>();
  iconRect.sizeDelta = {120, 120};
  iconRect.anchoredPosition = {0, 80};
  iconObject.AddComponent<Image>().color = Color(0.35f, 0.7f, 1, 1);

  auto& gaugeObject = GameObject::Create("Gauge", &panel.transform());
  auto& gaugeRect = gaugeObject.AddComponent<RectTransform>();
  gaugeRect.sizeDelta = {320, 24};
  gaugeRect.anchoredPosition = {0, -60};
  auto& gauge = gaugeObject.AddComponent<Image>();
  gauge.fillMethod = ImageFillMethod::Horizontal;
  gauge.fillAmount = 0;

  auto& close = GameObject::Create("CloseButton", &panel.transform());
  auto& closeRect = close.AddComponent<RectTransform>();
  closeRect.anchorMin = closeRect.anchorMax = {1, 1};
  closeRect.pivot = {1, 1};
  closeRect.anchoredPosition = {-16, -16};
  closeRect.sizeDelta = {80, 80};
  close.AddComponent<Image>();
  Ref<PreAdsDialog> self = &dialog;
  close.AddComponent<Button>().onClick.AddListener([self] {
    if (auto* d = self.get()) d->OnClickCloseButton();
  });
  close.SetActive(false);
  dialog.closeButton = &close;

  auto& animation = root.AddComponent<PreAdsDialogAnimation>();
  animation.icon = &iconRect;
  animation.gauge = &gauge;
  dialog.animation = &animation;
  return root;
}

void PreAdsDialog::RegisterPrefab() {
  if (!engine::Prefab::Has(PrefabName)) engine::Prefab::Register(PrefabName, &PreAdsDialog::Build);
}

}  // namespace Tidekit::Ads::UI
