/*
 * Shows one ad type at a time on a single panel: Show records the type, writes the label and
 * activates the object, and Hide deactivates it. A tap on the close button hides nothing by
 * itself; it asks AdManager to close the recorded type, and the panel stays up until Hide is
 * called. Build creates the object tree and wires the label and button into the component.
 */
#include "sdk/ads/DummyAds.h"

#include "engine/core/WeakCall.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdManager.h"

namespace Tidekit::Ads {

std::string_view ToString(DummyAds::AdType type) {
  switch (type) {
    case DummyAds::AdType::Interstitial: return "Interstitial";
    case DummyAds::AdType::Rewarded: return "Rewarded";
    case DummyAds::AdType::AppOpen: return "AppOpen";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Interstitial";
}

void DummyAds::Show(AdType adType) {
  type = adType;
  // The text is kept apart from the label widget, so labelText() is right even when no label is
  // bound.
  labelText_ = "Dummy " + std::string(ToString(adType)) + " Ad";
  if (auto* l = label.get()) l->text = labelText_;
  shown_ = true;
  // Rearms the close button. Hide leaves this flag alone, so only a new Show makes a tap count
  // again.
  closing_ = false;
  gameObject().SetActive(true);
}

void DummyAds::Hide() {
  shown_ = false;
  gameObject().SetActive(false);
}

void DummyAds::Hide(AdType adType) {
  // After Show(Rewarded), a late Hide(Interstitial) changes nothing.
  if (shown_ && type == adType) Hide();
}

// The flag alone is not enough, since an inactive parent also takes the screen out of view.
bool DummyAds::IsShown() const { return shown_ && gameObject().activeInHierarchy(); }

void DummyAds::OnClickClose() {
  // The ad goes a moment later; a second tap meanwhile closes nothing more.
  if (!IsShown() || closing_) return;
  closing_ = true;
  auto& ads = AdManager::Instance();
  switch (type) {
    case AdType::Interstitial: ads.HideInterstitial(); return;
    case AdType::Rewarded: ads.HideRewardBasedVideo(); return;
    case AdType::AppOpen: ads.HideAppOpen(); return;
  }
}

void DummyAds::Start() { engine::DontDestroyOnLoad(gameObject()); }

engine::GameObject& DummyAds::Build(engine::Transform* parent) {
  using namespace engine;
  auto& root = GameObject::Create("DummyAds", parent);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = 32000;  // above every game screen
  auto& dummy = root.AddComponent<DummyAds>();

  auto& panel = GameObject::Create("Panel", &root.transform());
  auto& panelRect = panel.AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the panel over its whole parent.
  panelRect.anchorMin = {0, 0};
  panelRect.anchorMax = {1, 1};
  panelRect.sizeDelta = {0, 0};
  panel.AddComponent<Image>().color = Color(0.1f, 0.1f, 0.12f, 1);

  auto& labelObject = GameObject::Create("Label", &panel.transform());
  auto& labelRect = labelObject.AddComponent<RectTransform>();
  labelRect.sizeDelta = {480, 120};
  auto& text = labelObject.AddComponent<Text>();
  text.color = Color::White();
  text.fontSize = 40;
  dummy.label = &text;

  auto& close = GameObject::Create("CloseButton", &panel.transform());
  auto& closeRect = close.AddComponent<RectTransform>();
  // Anchor and pivot share the top right corner, so the offset is a plain margin: on a canvas 1920
  // wide the button spans 1808 to 1904.
  closeRect.anchorMin = closeRect.anchorMax = {1, 1};
  closeRect.pivot = {1, 1};
  closeRect.anchoredPosition = {-16, -16};
  closeRect.sizeDelta = {96, 96};
  close.AddComponent<Image>().color = Color(0.85f, 0.85f, 0.85f, 1);
  auto& button = close.AddComponent<Button>();
  button.onClick.AddListener(engine::WeakCall(&dummy, &DummyAds::OnClickClose));
  dummy.closeButton = &button;

  auto& mark = GameObject::Create("Label", &close.transform());
  auto& markRect = mark.AddComponent<RectTransform>();
  markRect.anchorMin = {0, 0};
  markRect.anchorMax = {1, 1};
  markRect.sizeDelta = {0, 0};
  auto& x = mark.AddComponent<Text>();
  x.text = "X";
  // The mark covers the whole button, so it is left out of hit tests and taps land on the button's
  // own image.
  x.raycastTarget = false;
  return root;
}

void DummyAds::RegisterPrefab() {
  // Makes repeated calls harmless: the first registration stays.
  if (!engine::Prefab::Has(PrefabName)) engine::Prefab::Register(PrefabName, &DummyAds::Build);
}

}  // namespace Tidekit::Ads
