/*
 * Fills a button with one promoted app at a time and reports when it is shown and when it is
 * tapped. Play asks the manager for the next app, sets the title and tap handler, and gives the
 * video player a callback that runs once the first picture is up. That callback and the tap
 * handler lead to SendImpression and OnClick, which are static and work from a copied setting, so
 * they need nothing from this object. Build makes the same object tree that FindParts searches by
 * path.
 */
#include "sdk/services/CrossPromotionAdPlayer.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/platform/IUrlOpener.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/CrossPromotionAdManager.h"
#include "sdk/services/CrossPromotionVideoPlayer.h"

namespace Tidekit::CrossPromotion {
namespace {

// Gives null both when the path has no object and when the object lacks the component, so one null
// check covers both cases.
template <class T>
T* Part(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// In the editor no impression request is sent and no link is opened; the analytics events still go
// out.
bool InEditor() { return engine::Application::Current().isEditor; }

}  // namespace

// References that are already set are kept, and only empty ones are looked up. A part that is not
// found stays null and is tried again on the next Show or Hide, so each user of a part checks it
// first.
void CrossPromotionAdPlayer::FindParts() {
  engine::Transform& root = transform();
  if (!crossPromotionAdButton) crossPromotionAdButton = Part<engine::Button>(root, "SafeArea/CrossPromotionAdButton");
  if (!uiVideoPlayer)
    uiVideoPlayer = Part<CrossPromotionVideoPlayer>(root, "SafeArea/CrossPromotionAdButton/Middle/CrossPromotionAd");
  if (!adTitle) adTitle = Part<engine::Text>(root, "SafeArea/CrossPromotionAdButton/Bottom/TitleLabel");
  if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

void CrossPromotionAdPlayer::Start() {
  if (playOnStart) Play();
}

// Activates the object as well, because Hide works through the canvas group alone and never
// deactivates it.
void CrossPromotionAdPlayer::Show() {
  FindParts();
  gameObject().SetActive(true);
  if (auto* group = canvasGroup.get()) {
    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
}

void CrossPromotionAdPlayer::Hide() {
  FindParts();
  if (auto* group = canvasGroup.get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
}

// Show comes first because it also fills in the part references used below. When no app is
// available, Hide undoes it before returning.
void CrossPromotionAdPlayer::Play() {
  Show();
  auto& manager = CrossPromotionAdManager::Instance();
  const CrossPromotionAdSetting* next = manager.GetNextAvailableCrossPromotionAdSetting();
  if (!next) {
    engine::Log::Warning("no cross-promotion-ad available");
    Hide();
    return;
  }
  // Copied because the handlers below run after this call has returned; each one carries its own
  // setting and not a pointer obtained from the manager.
  const CrossPromotionAdSetting setting = *next;
  if (auto* title = adTitle.get()) title->text = setting.AppTitleText;
  if (auto* button = crossPromotionAdButton.get()) {
    // Without this, a second Play would leave the earlier app's handler in place, and one tap
    // would open both links.
    button->onClick.RemoveAllListeners();
    // An app without a click link gets no handler, so tapping it neither opens anything nor sends
    // a click event.
    if (!setting.ClickLink().empty()) button->onClick.AddListener([setting] { OnClick(setting); });
  }
  if (auto* video = uiVideoPlayer.get()) {
    // Runs from the video player's Update, not from here. A clip that cannot be opened therefore
    // counts no impression.
    auto started = [setting] { SendImpression(setting); };
    video->Play(setting.VideoClip, started);
  }
}

void CrossPromotionAdPlayer::SendImpression(const CrossPromotionAdSetting& setting) {
  engine::Log::Info("cross-promotion-ad for " + setting.AppTitleText + " shown");
  const std::string link = setting.ImpressionLink();
  if (InEditor()) {
    engine::Log::Info("skipped sending request for " + setting.AppTitleText);
  } else if (!link.empty() && CrossPromotionAdManager::IsLoaded()) {
    // IsLoaded is tested before Instance because this runs some frames after Play, when the
    // manager may no longer be there.
    auto& manager = CrossPromotionAdManager::Instance();
    manager.SendRequest(manager.AddLinkParameters(link, setting));
  }
  // Sent on every path above, including in the editor and for an app with no impression link.
  Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::StartCrossPromotionAdKey(),
                                                    setting.AppIdentifier, setting.VideoClip);
}

void CrossPromotionAdPlayer::OnClick(const CrossPromotionAdSetting& setting) {
  engine::Log::Info("cross-promotion-ad for " + setting.AppTitleText + " clicked");
  if (InEditor()) {
    engine::Log::Info("skipped sending request for " + setting.AppTitleText);
  } else if (CrossPromotionAdManager::IsLoaded()) {
    const std::string url = CrossPromotionAdManager::Instance().AddLinkParameters(setting.ClickLink(), setting);
    if (auto opener = Platform::ServiceSlot<Platform::IUrlOpener>::Get()) {
      opener->OpenURL(url);
    } else {
      engine::Log::Warning("CrossPromotionAdPlayer: no URL opener is installed; not opened: " + url);
    }
  }
  Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::ClickCrossPromotionAdKey(),
                                                    setting.AppIdentifier, setting.VideoClip);
}

// The object names below must match the paths in FindParts, since the player's own references are
// not set here and are found by name on first use.
CrossPromotionAdPlayer& CrossPromotionAdPlayer::Build(engine::Transform* parent, bool playOnStart) {
  using namespace engine;
  auto child = [](const char* name, Transform& p, Vector2 size, Vector2 position) -> RectTransform& {
    auto& go = GameObject::Create(name, &p);
    auto& rect = go.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
  };
  auto& root = GameObject::Create("CrossPromotionAdPlayer", parent);
  auto& rootRect = root.AddComponent<RectTransform>();
  rootRect.Stretch();
  root.AddComponent<CanvasGroup>();
  auto& safe = child("SafeArea", root.transform(), {0, 0}, {0, 0});
  safe.Stretch();
  // A small card at the lower left: the video above, the title below.
  auto& card = child("CrossPromotionAdButton", safe.transform(), {170, 210}, {24, 150});
  // With anchors and pivot all at the lower left corner, the card's position is its own corner: it
  // spans 24 to 194 across and 150 to 360 up within the safe area.
  card.anchorMin = card.anchorMax = {0, 0};
  card.pivot = {0, 0};
  auto& back = card.gameObject().AddComponent<Image>();
  back.sprite = "rounded";
  back.cornerRadius = 20;
  back.color = {1, 1, 1, 0.95f};
  card.gameObject().AddComponent<Button>();
  auto& middle = child("Middle", card.transform(), {150, 150}, {0, 20});
  auto& videoRect = child("CrossPromotionAd", middle.transform(), {150, 150}, {0, 0});
  auto& screen = videoRect.gameObject().AddComponent<Image>();
  screen.sprite = "rounded";
  // The picture and the title ignore pointer hits, which leaves the card's own image to receive
  // the taps for its Button.
  screen.raycastTarget = false;
  auto& video = videoRect.gameObject().AddComponent<CrossPromotionVideoPlayer>();
  video.targetImage = &screen;
  auto& bottom = child("Bottom", card.transform(), {160, 40}, {0, -80});
  auto& titleRect = child("TitleLabel", bottom.transform(), {160, 40}, {0, 0});
  auto& title = titleRect.gameObject().AddComponent<Text>();
  title.fontSize = 20;
  title.bold = true;
  title.color = {0.2f, 0.2f, 0.22f, 1};
  title.raycastTarget = false;
  auto& player = root.AddComponent<CrossPromotionAdPlayer>();
  player.playOnStart = playOnStart;
  return player;
}

}  // namespace Tidekit::CrossPromotion
