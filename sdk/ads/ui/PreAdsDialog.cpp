/*
 * Puts an announcement in front of interstitial and app-open ads and passes the ad's outcome back
 * to the caller. A request goes through Begin, which refuses it or shows the dialog, then waits
 * out the delay, and only then is the ad manager asked to play. StartAd runs as the ad's start
 * callback and schedules the close button. The shared Request ties these steps together: the ad's
 * callbacks and the close button all check its answered flag, so whichever comes first settles the
 * outcome and the others do nothing.
 */
#include "sdk/ads/ui/PreAdsDialog.h"

#include "engine/core/WeakCall.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdManagerRunner.h"
#include "sdk/ads/ui/PreAdsDialogAnimation.h"
#include "sdk/core/ComponentExtensions.h"
#include "sdk/services/LocalizationManager.h"

namespace Tidekit::Ads::UI {

void PreAdsDialog::ShowInterstitial(AdManager::SuccessCallback s, AdManager::FailureCallback f,
                                    const AdManager::StartCallback& st) {
  ShowInterstitialWithKey(AdManager::DefaultInterstitialKey, std::move(s), std::move(f), st);
}

void PreAdsDialog::ShowAppOpenAd(AdManager::SuccessCallback s, AdManager::FailureCallback f,
                                 const AdManager::StartCallback& st) {
  ShowAppOpenAdWithKey(AdManager::DefaultAppOpenKey, std::move(s), std::move(f), st);
}

// Returns true once the dialog is up and the caller may schedule the ad. On refusal the failure
// callback has already been called, so the caller must only return; request_ is not touched, and a
// request in progress carries on.
bool PreAdsDialog::Begin(AdType type, AdError check, AdManager::FailureCallback onFailure,
                         const AdManager::StartCallback& onStart) {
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
  // Kept in the request, not in the ad's callbacks alone, because the close button has to reach it
  // too.
  request_->onFailure = std::move(onFailure);
  Show();
  if (onStart) onStart();
  return true;
}

// Runs showAd after the delay, unless the request has ended by then. During the wait request_ is
// its only owner, so closing or destroying the dialog makes the lock fail and the ad is not
// requested.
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
  auto close = engine::WeakCall(self, [request](PreAdsDialog& d) {
    // The answer runs before this and may have hidden the dialog and begun another request;
    // request_ then holds the new one, which must stay open.
    if (d.request_ != request) return;
    d.request_.reset();
    d.HideAll();
  });
  return [close, request](const std::function<void()>& answer) {
    if (request->answered) return;
    // Set before the callback runs, so a second answer arriving from inside it is ignored.
    request->answered = true;
    // The dialog still counts as shown here, so a new dialog request made inside the callback is
    // refused by Begin with FailedToPlay.
    answer();
    close();
  };
}

// After the dialog's delay, the ad itself through the ad manager's `show`;
// the first answer of the ad wins and closes the dialog.
void PreAdsDialog::ShowAfterDelay(ShowWithKey show, const std::string& key, AdManager::SuccessCallback onSuccess) {
  AfterDelay(
      [show, key, onSuccess = std::move(onSuccess)](engine::Ref<PreAdsDialog> self, std::shared_ptr<Request> request) {
        // Both callbacks below share this finisher and its request, so a failure reported after a
        // success is dropped.
        auto finish = Finisher(self, request);
        (AdManager::Instance().*show)(
            key,
            [finish, onSuccess] {
              // The finisher calls its argument before it returns, which is why capturing by
              // reference is enough.
              finish([&] {
                if (onSuccess) onSuccess();
              });
            },
            [finish, request](AdError e) {
              finish([&] {
                if (request->onFailure) request->onFailure(e);
              });
            },
            engine::WeakCall(self, &PreAdsDialog::StartAd));
      });
}

void PreAdsDialog::ShowInterstitialWithKey(const std::string& key, AdManager::SuccessCallback onSuccess,
                                           AdManager::FailureCallback onFailure,
                                           const AdManager::StartCallback& onStart) {
  auto& ads = AdManager::Instance();
  // With no delay there is nothing to announce: the ad manager gets the caller's callbacks
  // directly and this dialog's state stays unchanged.
  if (delay <= 0) {
    ads.ShowInterstitialWithKey(key, std::move(onSuccess), std::move(onFailure), onStart);
    return;
  }
  // Availability is checked before the dialog appears, so the user is not told of an ad that
  // cannot be shown. The ad may still fail after the delay, and that error reaches onFailure
  // through the request.
  if (!Begin(AdType::Interstitial, ads.EnsureCanShowInterstitial(key), std::move(onFailure), {})) return;
  // Called as soon as the dialog is up, not when the ad begins; Begin was given an empty start
  // callback and the ad manager gets StartAd, so it runs once.
  if (onStart) onStart();
  ShowAfterDelay(&AdManager::ShowInterstitialWithKey, key, std::move(onSuccess));
}

void PreAdsDialog::ShowAppOpenAdWithKey(const std::string& key, AdManager::SuccessCallback onSuccess,
                                        AdManager::FailureCallback onFailure, const AdManager::StartCallback& onStart) {
  auto& ads = AdManager::Instance();
  // App-open ads also skip the dialog when the ad manager does not want it for them.
  if (delay <= 0 || !ads.ShouldShowPreAdsDialogForAppOpenAds()) {
    ads.ShowAppOpenAdWithKey(key, std::move(onSuccess), std::move(onFailure), onStart);
    return;
  }
  if (!Begin(AdType::AppOpen, ads.EnsureCanShowAppOpenAd(key), std::move(onFailure), {})) return;
  if (onStart) onStart();
  // The ad type given to Begin and the member function passed here must name the same kind of ad.
  ShowAfterDelay(&AdManager::ShowAppOpenAdWithKey, key, std::move(onSuccess));
}

void PreAdsDialog::Show() {
  // An earlier request may have left the button visible; it must stay hidden until StartAd's timer
  // shows it.
  if (auto* b = closeButton.get()) b->SetActive(false);
  auto& texts = Tidekit::UI::LocalizationManager::Instance();
  if (auto* t = titleLabel.get()) t->text = texts.Get(KeyForTitle);
  if (auto* t = messageLabel.get()) t->text = texts.Get(KeyForMessage);
  isShown_ = true;
  // With an animation, showing is handed over to it and this method does not activate the object
  // itself; HideAll follows the same split.
  if (auto* a = animation.get())
    a->OnShown(adType_, delay);
  else
    gameObject().SetActive(true);
}

void PreAdsDialog::StartAd() {
  if (auto* a = animation.get()) a->OnStarted(adType_);
  // Tied to the current request: if the timer fires after that request was answered, the button
  // stays hidden, even if a newer request is showing the dialog. With the default delay of 1 the
  // wait is 1.5 s from the ad's start.
  std::weak_ptr<Request> weak = request_;
  ComponentExtensions::DoAfterSecondsRealtime(AdManagerRunner::Ensure(), delay * 1.5f,
                                              engine::WeakCall(closeButton, [weak](engine::GameObject& button) {
                                                auto request = weak.lock();
                                                if (request && !request->answered) button.SetActive(true);
                                              }));
}

// Changes only what is visible and the shown flag. It neither answers nor drops the request, so
// callers must settle that first.
void PreAdsDialog::HideAll() {
  isShown_ = false;
  if (auto* a = animation.get())
    a->OnHidden(adType_);
  else
    gameObject().SetActive(false);
}

void PreAdsDialog::OnClickCloseButton() {
  // Taken out before the callback runs, so a second click finds no request and only hides the
  // dialog.
  auto request = std::exchange(request_, nullptr);
  if (request && !request->answered) {
    // An ad that finishes later finds the request answered, so its success callback is not called.
    request->answered = true;
    if (request->onFailure) request->onFailure(AdError::FailedToPlay);
  }
  HideAll();
}

namespace {

engine::RectTransform& DialogElement(const char* name, engine::Transform& parent, engine::Vector2 anchor,
                                     engine::Vector2 position, engine::Vector2 size) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  // With both anchors at one point, size is the element's real size and position is its offset
  // from that point in the parent.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

engine::Image& DialogImage(engine::RectTransform& rt, engine::Color color, const char* sprite, float corner = 12) {
  auto& image = rt.gameObject().AddComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  image.cornerRadius = corner;
  // Touches are off by default so decoration does not block the button; a clickable image has to
  // turn them on again.
  image.raycastTarget = false;
  return image;
}

engine::Text& DialogLabel(engine::RectTransform& rt, float fontSize, engine::Color color, bool bold) {
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.bold = bold;
  return text;
}

}  // namespace

// The dialog: a dimmed screen with a card in the middle — an icon that
// drops in, the title and message from the localization table, a gauge
// that fills over the delay — and a close button in the card's corner.
engine::GameObject& PreAdsDialog::BuildWithoutAnimation(engine::Transform* parent) {
  using namespace engine;
  const Color ink(0.16f, 0.20f, 0.27f, 1);
  const Color accent(0.25f, 0.62f, 0.95f, 1);
  auto& root = GameObject::Create("PreAdsDialog", parent);
  EnsureRectTransform(root);
  auto& canvas = root.AddComponent<Canvas>();
  // Above the 30000 of the banner background's canvas.
  canvas.sortingOrder = 31000;
  canvas.matchWidthOrHeight = 0.0f;  // always 540 units across, like the game's screens
  auto& dialog = root.AddComponent<PreAdsDialog>();

  auto& panelRect = RectTransform::Create("Panel", &root.transform());
  panelRect.Stretch();
  auto& shade = panelRect.gameObject().AddComponent<Image>();
  shade.color = Color(0, 0, 0, 0.6f);  // also keeps taps from the game below
  // The shade covers the whole screen, while the card is kept inside the safe area.
  auto& safe = RectTransform::Create("SafeArea", &panelRect.transform());
  safe.Stretch();
  safe.gameObject().AddComponent<SafeArea>();

  const Vector2 centre{0.5f, 0.5f};
  // 440 of the 540 units across leaves 50 on each side.
  auto& card = DialogElement("Card", safe.transform(), centre, {0, 0}, {440, 420});
  DialogImage(card, Color(1, 1, 1, 0.97f), "rounded", 36);

  auto& iconRect = DialogElement("Icon", card.transform(), {0.5f, 1}, {0, -95}, {110, 110});
  DialogImage(iconRect, accent, "circle");
  auto& star = DialogElement("Star", iconRect.transform(), centre, {0, 0}, {60, 60});
  DialogImage(star, Color(1, 1, 1, 1), "star");

  auto& title = DialogElement("Title", card.transform(), centre, {0, 10}, {400, 52});
  dialog.titleLabel = &DialogLabel(title, 34, ink, true);
  auto& message = DialogElement("Message", card.transform(), centre, {0, -56}, {390, 76});
  dialog.messageLabel = &DialogLabel(message, 24, Color(0.42f, 0.47f, 0.54f, 1), false);

  auto& track = DialogElement("GaugeTrack", card.transform(), {0.5f, 0}, {0, 60}, {340, 26});
  DialogImage(track, Color(0.86f, 0.89f, 0.92f, 1), "rounded", 13);
  // Same size as its track, so at full fill it covers the track exactly.
  auto& gaugeRect = DialogElement("Gauge", track.transform(), centre, {0, 0}, {340, 26});
  auto& gauge = DialogImage(gaugeRect, accent, "rounded", 13);
  gauge.fillMethod = ImageFillMethod::Horizontal;
  // Starts empty; Build hands this image to the animation component, and the plain variant leaves
  // it at 0.
  gauge.fillAmount = 0;

  auto& closeRect = DialogElement("CloseButton", card.transform(), {1, 1}, {-40, -40}, {56, 56});
  // "cross": a disc of the image's colour with a white X on it.
  auto& closeImage = DialogImage(closeRect, Color(0.55f, 0.60f, 0.66f, 1), "cross");
  closeImage.raycastTarget = true;
  closeRect.gameObject().AddComponent<Button>().onClick.AddListener(
      engine::WeakCall(&dialog, &PreAdsDialog::OnClickCloseButton));
  // Inactive until StartAd's timer turns it on.
  closeRect.gameObject().SetActive(false);
  dialog.closeButton = &closeRect.gameObject();

  return root;
}

engine::GameObject& PreAdsDialog::Build(engine::Transform* parent) {
  engine::GameObject& root = BuildWithoutAnimation(parent);
  auto* dialog = root.GetComponent<PreAdsDialog>();
  auto& animation = root.AddComponent<PreAdsDialogAnimation>();
  // Elements are found by exact name, so renaming "Icon" or "Gauge" in BuildWithoutAnimation
  // leaves the animation without them. "GaugeTrack" does not match.
  root.VisitTree(true, [&](const engine::GameObject& go) {
    if (go.name() == "Icon") animation.icon = go.GetComponent<engine::RectTransform>();
    if (go.name() == "Gauge") animation.gauge = go.GetComponent<engine::Image>();
  });
  // From here on Show, StartAd and HideAll report to the animation.
  dialog->animation = &animation;
  return root;
}

void PreAdsDialog::RegisterPrefab() {
  // An earlier registration under this name wins, so a game can supply its own variant first.
  if (!engine::Prefab::Has(PrefabName)) engine::Prefab::Register(PrefabName, &PreAdsDialog::Build);
}

}  // namespace Tidekit::Ads::UI
