/*
 * Draws the local network's ads over the game and decides when a tap or the back key may close
 * them. After each late update Refresh takes a fresh set of facts from the ad services through
 * Read, brings the widgets in line and stores the outcome in view_. The pointer methods call
 * Refresh first and then judge the point against view_, so they do not act on an ad that has
 * already gone. The panel and the banner strip are built when first needed, then shown and hidden.
 * The dummy ads screen is drawn elsewhere; here it is found and its close button worked.
 */
#include "platform/desktop/ads/LocalAdScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/services/AppOpenAdLocal.h"
#include "platform/desktop/services/LocalAdNetwork.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/platform/AdSdkRegistry.h"

namespace platform::desktop {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using Tidekit::Platform::MaxAdKind;
using Tidekit::Platform::MaxBannerPosition;

constexpr int kOrbs = 6;
constexpr float kPi = 3.14159265f;

// Looked up at each call, so a service replaced in the registry is noticed. Null when none is
// registered or it is of another kind; callers check.
std::shared_ptr<Tidekit::Desktop::LocalAdNetwork> Network() {
  return std::dynamic_pointer_cast<Tidekit::Desktop::LocalAdNetwork>(Tidekit::Platform::AdSdkRegistry::MaxSdk());
}
std::shared_ptr<Tidekit::Desktop::AppOpenAdLocal> AppOpen() {
  return std::dynamic_pointer_cast<Tidekit::Desktop::AppOpenAdLocal>(Tidekit::Platform::AdSdkRegistry::AppOpenAdSdk());
}

// With equal anchors size is the rectangle's own size; with {0, 0} and {1, 1} it is added to the
// parent's, so a zero size fills the parent.
RectTransform& Rect(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 position = {0, 0}) {
  auto& r = go.AddComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.sizeDelta = size;
  r.anchoredPosition = position;
  return r;
}

Text& Label(engine::Transform& parent, const char* name, Vector2 anchor, Vector2 position, float size, Color color) {
  auto& go = GameObject::Create(name, &parent);
  Rect(go, anchor, anchor, {500, size * 1.6f}, position);
  auto& text = go.AddComponent<Text>();
  text.fontSize = size;
  text.color = color;
  text.raycastTarget = false;
  return text;
}

Image& Shape(engine::Transform& parent, const char* name, const char* sprite, Vector2 size, Color color) {
  auto& go = GameObject::Create(name, &parent);
  Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
  auto& image = go.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

bool Contains(const RectTransform* rect, Vector2 p) {
  if (!rect) return false;
  const auto r = rect->screenRect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Vector2 Centre(const RectTransform* rect) {
  if (!rect) return {0, 0};
  const auto r = rect->screenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Hue in turns to a bright colour.
Color Hue(float h, float alpha = 1) {
  // Each channel is the same clamped triangle wave, shifted by a third of a turn, and fmod lets h
  // run past 1. For h = 0 red gets |0 - 3| - 1 = 2, clamped to 1, while green and blue get 0;
  // lifted by the 0.25 floor that is (1, 0.25, 0.25).
  auto channel = [&](float offset) {
    const float x = std::fabs(std::fmod(h + offset, 1.0f) * 6 - 3) - 1;
    return std::clamp(x, 0.0f, 1.0f) * 0.75f + 0.25f;
  };
  return Color(channel(0), channel(2.0f / 3), channel(1.0f / 3), alpha);
}

Vector2 BannerAnchor(MaxBannerPosition p) {
  switch (p) {
    case MaxBannerPosition::TopLeft: return {0, 1};
    case MaxBannerPosition::TopCenter: return {0.5f, 1};
    case MaxBannerPosition::TopRight: return {1, 1};
    case MaxBannerPosition::Centered: return {0.5f, 0.5f};
    case MaxBannerPosition::CenterLeft: return {0, 0.5f};
    case MaxBannerPosition::CenterRight: return {1, 0.5f};
    case MaxBannerPosition::BottomLeft: return {0, 0};
    case MaxBannerPosition::BottomCenter: return {0.5f, 0};
    case MaxBannerPosition::BottomRight: return {1, 0};
  }
  return {0.5f, 0};
}

}  // namespace

struct LocalAdScreen::Facts {
  bool fullScreen = false;
  bool appOpen = false;
  MaxAdKind kind = MaxAdKind::Interstitial;
  double seconds = 0;  ///< since the ad came up
  bool rewarded = false;
  double rewardAfterSeconds = 0;
  std::string network;
  std::vector<Tidekit::Desktop::LocalAdNetwork::BannerAd> banners;
  bool dummy = false;
};

// Empty until BuildPanel or BuildBanner fills them; Refresh takes an empty root as the sign to
// build.
struct LocalAdScreen::Widgets {
  engine::Ref<GameObject> root;
  engine::Ref<Image> panel;
  engine::Ref<Text> network, format, countdown, reward;
  engine::Ref<Image> ring, bar, barFill;
  engine::Ref<Image> orbs[kOrbs];
  engine::Ref<RectTransform> close;
  engine::Ref<GameObject> bannerRoot;
  engine::Ref<RectTransform> bannerStrip;
  engine::Ref<Text> bannerText;
};

LocalAdScreen::LocalAdScreen(engine::Engine& engine) : engine_(engine), widgets_(std::make_unique<Widgets>()) {
  frameHook_ = engine.AddFrameHook(engine::FramePhase::AfterLateUpdate, [this] { Refresh(); });
}

// The hook's lambda holds this, so it must not outlive the screen.
LocalAdScreen::~LocalAdScreen() { engine_.RemoveFrameHook(frameHook_); }

Tidekit::Ads::DummyAds* LocalAdScreen::Dummy() const {
  if (auto* d = dummy_.get()) return d;
  // The dummy mediation makes its screen when the SDK starts; look for it
  // now and then, not every frame.
  const long long frame = engine_.time().frameCount;
  // After a search at frame 100 that finds nothing, the next one waits until frame 130.
  if (frame - dummyLookFrame_ < 30) return nullptr;
  dummyLookFrame_ = static_cast<int>(frame);
  for (const auto& go : engine_.objects())
    if (go->name() == "DummyAds" && !go->isPendingDestroy())
      if (auto* d = go->GetComponent<Tidekit::Ads::DummyAds>()) {
        dummy_ = d;
        return d;
      }
  return nullptr;
}

LocalAdScreen::Facts LocalAdScreen::Read() const {
  Facts f;
  // Read before the network check, so a dummy ad still counts when there is no local network.
  if (auto* d = Dummy()) f.dummy = d->IsShown();
  auto network = Network();
  if (!network) return f;
  f.network = network->settings().networkName;
  f.rewardAfterSeconds = network->settings().rewardAfterSeconds;
  f.banners = network->Banners();
  const double now = engine_.clock().MonotonicSeconds();
  if (auto appOpen = AppOpen(); appOpen && appOpen->IsShowing()) {
    f.fullScreen = f.appOpen = true;
    // Refresh stamps the app-open start after its own read, so the first look finds -1 and reports
    // 0 seconds.
    f.seconds = appOpenSince_ < 0 ? 0 : now - appOpenSince_;
  } else if (auto ad = network->CurrentAd()) {
    f.fullScreen = true;
    f.kind = ad->kind;
    f.seconds = now - ad->startedAt;
    f.rewarded = ad->rewarded;
  }
  return f;
}

bool LocalAdScreen::Covering() const {
  // Reads afresh instead of using view_, so an ad that came up since the last Refresh already
  // covers.
  const Facts f = Read();
  return f.fullScreen || f.dummy;
}

// --- The pointer ------------------------------------------------------------------

bool LocalAdScreen::OnClose(Vector2 point) const {
  // view_ decides here, so callers refresh first. While a full-screen ad is up the dummy one gets
  // no tap.
  if (view_.fullScreen) return view_.closable && Contains(widgets_->close.get(), point);
  if (auto* d = dummy_.get(); d && d->IsShown())
    if (auto* button = d->closeButton.get()) return Contains(button->gameObject().GetComponent<RectTransform>(), point);
  return false;
}

void LocalAdScreen::PointerDown(Vector2 point) {
  Refresh();
  pressedOnClose_ = OnClose(point);
}

void LocalAdScreen::PointerUp(Vector2 point) {
  Refresh();
  // Both press and release must hit the button. A press made before the ad was closable does not
  // count, even when the button appears under the finger before release.
  const bool tapped = pressedOnClose_ && OnClose(point);
  pressedOnClose_ = false;
  if (!tapped) return;
  if (view_.fullScreen)
    CloseFullScreenAd();
  else if (auto* d = dummy_.get())
    d->OnClickClose();
  // Brings view_ up to date at once, so a second tap before the next frame is not judged by the
  // old state.
  Refresh();
}

void LocalAdScreen::Back() {
  Refresh();
  if (view_.fullScreen) CloseFullScreenAd();
}

void LocalAdScreen::CloseFullScreenAd() {
  Refresh();
  if (!view_.closable) return;
  // App-open is tried first, in the order Read ranks the ads; when the call returns false the
  // network's ad is closed.
  if (auto appOpen = AppOpen(); appOpen && appOpen->CloseAppOpenAd()) return;
  if (auto network = Network()) network->CloseAd();
}

// --- Drawing ----------------------------------------------------------------------

void LocalAdScreen::BuildPanel() {
  auto& root = GameObject::Create(RootName);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 32010;  // above every game screen and the dummy ads screen
  engine::DontDestroyOnLoad(root);
  widgets_->root = &root;

  auto& panelObject = GameObject::Create("Panel", &root.transform());
  Rect(panelObject, {0, 0}, {1, 1}, {0, 0});
  auto& panel = panelObject.AddComponent<Image>();
  panel.color = Color(0.08f, 0.09f, 0.16f, 1);  // catches every tap that comes through the engine
  widgets_->panel = &panel;
  engine::Transform& p = panelObject.transform();

  widgets_->network = &Label(p, "Network", {0.5f, 1}, {0, -90}, 30, Color(0.75f, 0.8f, 0.95f, 1));
  widgets_->format = &Label(p, "Format", {0.5f, 1}, {0, -150}, 46, Color::White());
  widgets_->format->bold = true;

  auto& stage = GameObject::Create("Animation", &p);
  Rect(stage, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 360}, {0, 40});
  widgets_->ring = &Shape(stage.transform(), "Ring", "ring", {220, 220}, Color(1, 1, 1, 0.5f));
  for (int i = 0; i < kOrbs; ++i)
    widgets_->orbs[i] = &Shape(stage.transform(), "Orb", "circle", {44, 44}, Hue(i / 6.0f));

  widgets_->countdown = &Label(p, "Countdown", {0.5f, 0}, {0, 250}, 34, Color::White());
  widgets_->bar = &Shape(p, "Bar", "rounded", {360, 16}, Color(1, 1, 1, 0.18f));
  widgets_->bar->rectTransform()->anchorMin = widgets_->bar->rectTransform()->anchorMax = {0.5f, 0};
  widgets_->bar->rectTransform()->anchoredPosition = {0, 200};
  widgets_->bar->cornerRadius = 8;
  widgets_->barFill = &Shape(widgets_->bar->transform(), "Fill", "rect", {360, 16}, Color(0.45f, 0.85f, 0.6f, 1));
  widgets_->barFill->fillMethod = engine::ImageFillMethod::Horizontal;
  widgets_->reward = &Label(p, "Reward", {0.5f, 0}, {0, 140}, 28, Color(1, 0.86f, 0.35f, 1));

  auto& close = GameObject::Create("CloseButton", &p);
  auto& closeRect = Rect(close, {1, 1}, {1, 1}, {88, 88}, {-24, -24});
  // With the pivot at the top right corner, {-24, -24} is the gap between that corner and the
  // panel's.
  closeRect.pivot = {1, 1};
  close.AddComponent<Image>().sprite = "circle";
  auto& mark = Shape(close.transform(), "Cross", "cross", {40, 40}, Color(0.1f, 0.1f, 0.15f, 1));
  mark.rectTransform()->anchoredPosition = {0, 0};
  auto& button = close.AddComponent<engine::Button>();
  button.onClick.AddListener([this] { CloseFullScreenAd(); });
  widgets_->close = &closeRect;
  root.SetActive(false);
}

void LocalAdScreen::BuildBanner() {
  auto& root = GameObject::Create(BannerName);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 31990;  // over the game, under a full-screen ad
  engine::DontDestroyOnLoad(root);
  widgets_->bannerRoot = &root;
  auto& strip = GameObject::Create("Strip", &root.transform());
  auto& rect = Rect(strip, {0.5f, 0}, {0.5f, 0}, {320, 50});
  auto& image = strip.AddComponent<Image>();
  image.color = Color(0.16f, 0.2f, 0.32f, 1);
  image.raycastTarget = false;
  widgets_->bannerStrip = &rect;
  widgets_->bannerText = &Label(strip.transform(), "Text", {0.5f, 0.5f}, {0, 0}, 20, Color::White());
  root.SetActive(false);
}

void LocalAdScreen::Refresh() {
  const Facts f = Read();
  if (!f.appOpen)
    appOpenSince_ = -1;
  else if (appOpenSince_ < 0)
    appOpenSince_ = engine_.clock().MonotonicSeconds();

  View v;
  v.dummy = f.dummy;
  v.fullScreen = f.fullScreen;
  v.network = f.network;
  if (f.fullScreen) {
    if (!widgets_->root.get()) BuildPanel();
    const bool rewardedAd = !f.appOpen && f.kind == MaxAdKind::Rewarded;
    v.format = f.appOpen ? "App-open" : rewardedAd ? "Rewarded" : "Interstitial";
    const double until = rewardedAd ? f.rewardAfterSeconds : kCloseAfterSeconds;
    // A rewarded ad becomes closable when the network reports the reward, the others by time;
    // until feeds the countdown and the bar.
    v.closable = rewardedAd ? f.rewarded : f.seconds >= kCloseAfterSeconds;
    if (!v.closable) {
      // Rounded up: with a wait of 5 s and 3.2 s gone, the 1.8 s left show as 2. The floor of 1
      // keeps 0 or less off the screen while the reward is still to be reported.
      const int left = std::max(1, static_cast<int>(std::ceil(until - f.seconds)));
      v.countdown = std::string(rewardedAd ? "Reward in " : "Close in ") + std::to_string(left);
    }
    if (rewardedAd) v.reward = f.rewarded ? "Reward earned!" : "Watch to the end to earn your reward";
    Widgets& w = *widgets_;
    w.root->SetActive(true);
    w.network->text = v.network;
    w.format->text = v.format + " ad";
    w.countdown->text = v.countdown;
    w.reward->text = v.reward;
    // The test avoids dividing by zero; a wait of zero shows a full bar.
    w.barFill->fillAmount = until > 0 ? static_cast<float>(std::min(1.0, f.seconds / until)) : 1.0f;
    w.close->gameObject().SetActive(v.closable);
    if (v.closable) v.closeCentre = Centre(w.close.get());
    Animate(f.seconds);
  } else if (auto* root = widgets_->root.get()) {
    root->SetActive(false);
  }

  const Tidekit::Desktop::LocalAdNetwork::BannerAd* banner = nullptr;
  // There is one strip, so with several visible banners the last in the list is shown.
  for (const auto& b : f.banners)
    if (b.loaded && b.visible) banner = &b;
  if (banner) {
    if (!widgets_->bannerRoot.get()) BuildBanner();
    widgets_->bannerRoot->SetActive(true);
    const Vector2 anchor = BannerAnchor(banner->position);
    RectTransform& strip = *widgets_->bannerStrip;
    // Anchor and pivot alike keep the strip inside the screen: at {1, 1} its top right corner sits
    // on the screen's.
    strip.anchorMin = strip.anchorMax = strip.pivot = anchor;
    widgets_->bannerText->text = f.network + " banner";
    v.banner = true;
  } else if (auto* root = widgets_->bannerRoot.get()) {
    root->SetActive(false);
  }
  // Stored whole, so nothing of a gone ad, such as closable, stays behind.
  view_ = v;
}

void LocalAdScreen::Animate(double seconds) {
  Widgets& w = *widgets_;
  // Everything below follows from the ad's age, with no state kept between calls, so several
  // refreshes in one frame do not speed it up.
  const float t = static_cast<float>(seconds);
  // At most 138, plus 25 for half the largest orb, makes 163, inside the stage's half width of
  // 180.
  const float radius = 120 + 18 * std::sin(t * 2.1f);
  for (int i = 0; i < kOrbs; ++i) {
    Image* orb = w.orbs[i].get();
    if (!orb) continue;
    const float a = t * 1.7f + static_cast<float>(i) * 2 * kPi / kOrbs;
    orb->rectTransform()->anchoredPosition = {radius * std::cos(a), radius * std::sin(a)};
    const float s = 36 + 14 * std::sin(t * 3 + static_cast<float>(i));
    orb->rectTransform()->sizeDelta = {s, s};
    // Neighbouring orbs are a sixth of a turn apart in hue, and 0.07 turns a second brings each
    // back to its colour in about 14 s.
    orb->color = Hue(static_cast<float>(i) / kOrbs + t * 0.07f);
  }
  if (Image* ring = w.ring.get()) {
    const float s = 200 + 40 * std::sin(t * 2.6f);
    ring->rectTransform()->sizeDelta = {s, s};
    ring->color = Hue(t * 0.05f + 0.5f, 0.6f);
  }
  if (Image* panel = w.panel.get()) {
    // Red stays within 0.06 to 0.10 and blue within 0.14 to 0.18; alpha stays 1, so the game does
    // not show through.
    const float pulse = 0.02f * std::sin(t * 0.8f);
    panel->color = Color(0.08f + pulse, 0.09f, 0.16f - pulse, 1);
  }
}

}  // namespace platform::desktop
