/*
 * Draws a coloured band the size of the ad banner and lays it out to match the ad manager's banner
 * position. Build makes a canvas with a safe-area child holding two covers, and RegisterPrefab
 * offers it as a prefab. Show then colours the covers, works out the banner height in pixels,
 * converts it to canvas units and anchors both covers; until then they have no layout of their
 * own.
 */
#include "sdk/ads/ui/BannerBackground.h"

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace Tidekit::Ads::UI {

float BannerBackground::BannerHeightPixels(bool android, bool mopubWithoutDummy, bool iPad, bool portrait,
                                           float screenHeightPx, float dpi) {
  // At 320 dpi the density is 2, so an Android screen 1280 px high is within 720 * 2 = 1440 and
  // gets 50 units, that is 100 px.
  const float density = dpi / 160.0f;  // pixels per density-independent unit
  const float units = [&]() -> float {
    // Tested first, so it overrides the platform and screen height rules.
    if (mopubWithoutDummy) return 50;
    if (!android) return iPad ? 90 : (portrait ? 50 : 32);
    // Android: by the screen's height in density-independent units.
    if (screenHeightPx <= 400 * density) return 32;
    return screenHeightPx <= 720 * density ? 50 : 90;
  }();
  return units * density;
}

// The root is marked rather than this object, so a parent unloaded with its scene cannot take the
// band with it.
void BannerBackground::Start() { engine::DontDestroyOnLoad(gameObject().transform().root().gameObject()); }

void BannerBackground::Show(AdColor c) {
  gameObject().SetActive(true);
  color = c.a > 0 ? c : AdColor{};
  const engine::Color paint(color.r, color.g, color.b, color.a);
  if (auto* i = innerCover.get()) i->color = paint;
  if (auto* o = outerCover.get()) o->color = paint;

  auto& ads = AdManager::Instance();
  const auto& app = engine::Application::Current();
  const bool portrait = engine::Screen::orientation() == engine::ScreenOrientation::Portrait ||
                        engine::Screen::orientation() == engine::ScreenOrientation::PortraitUpsideDown;
  const float px =
      BannerHeightPixels(app.platform == engine::RuntimePlatform::Android,
                         ads.MediationType() == AdMediationType::MopubWaterfall && !ads.UsesDummyAds(), false, portrait,
                         static_cast<float>(engine::Screen::height()), engine::Screen::dpi());
  auto* inner = innerCover ? innerCover->rectTransform() : nullptr;
  auto* outer = outerCover ? outerCover->rectTransform() : nullptr;
  // Without an inner cover the colours are still applied, but the layout is left as it was.
  if (!inner) return;
  const float scale = innerCover->canvas() ? innerCover->canvas()->scaleFactor() : 1.0f;
  // sizeDelta is in canvas units, so pixels are divided by the canvas scale: 100 px at scale 2 is
  // 50 units.
  const float height = px / (scale > 0 ? scale : 1.0f);
  const int position = static_cast<int>(ads.BannerPosition());
  // Anchors from 0 to 1 with a zero width delta span the parent's full width; the vertical pivot
  // decides which way the height extends from y.
  auto anchor = [](engine::RectTransform& r, float y, float pivotY, float h) {
    r.anchorMin = {0, y};
    r.anchorMax = {1, y};
    r.pivot = {0.5f, pivotY};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, h};
  };
  if (position >= 0 && position <= 2) {
    anchor(*inner, 1, 1, height);  // at the safe area's top edge, growing down
    if (outer) {
      outer->gameObject().SetActive(true);
      // A full screen height is enough to cover the inset beyond the safe area, whatever its size.
      anchor(*outer, 1, 0, static_cast<float>(engine::Screen::height()) / scale);  // the edge beyond
    }
  } else if (position >= 4 && position <= 6) {
    // Mirror of the top case: the inner cover grows up from the bottom edge and the outer one
    // hangs below it.
    anchor(*inner, 0, 0, height);
    if (outer) {
      outer->gameObject().SetActive(true);
      anchor(*outer, 0, 1, static_cast<float>(engine::Screen::height()) / scale);
    }
  } else if (position == 3) {
    anchor(*inner, 0.5f, 0.5f, height);
    // A centred band touches no screen edge; the top and bottom cases switch the outer cover on
    // again.
    if (outer) outer->gameObject().SetActive(false);
  } else {
    inner->sizeDelta.y = height;
  }
}

void BannerBackground::Hide() { gameObject().SetActive(false); }

engine::GameObject& BannerBackground::Build(engine::Transform* parent) {
  using namespace engine;
  auto& root = GameObject::Create("BannerBackground", parent);
  root.AddComponent<Canvas>().sortingOrder = 30000;
  auto& bg = root.AddComponent<BannerBackground>();
  auto& bounds = GameObject::Create("SafeAreaBounds", &root.transform());
  auto& boundsRect = bounds.AddComponent<RectTransform>();
  boundsRect.anchorMin = {0, 0};
  boundsRect.anchorMax = {1, 1};
  boundsRect.sizeDelta = {0, 0};
  // The covers are children of this object, so their anchors at 0 and 1 refer to the safe area's
  // edges.
  bounds.AddComponent<SafeArea>();
  bg.safeAreaBounds = &boundsRect;
  for (const char* name : {"InnerCover", "OuterCover"}) {
    auto& cover = GameObject::Create(name, &bounds.transform());
    cover.AddComponent<RectTransform>();
    auto& image = cover.AddComponent<Image>();
    // The band is decoration and must not catch touches.
    image.raycastTarget = false;
    (std::string(name) == "InnerCover" ? bg.innerCover : bg.outerCover) = &image;
  }
  return root;
}

void BannerBackground::RegisterPrefab() {
  // A prefab already registered under this name is kept.
  if (!engine::Prefab::Has(PrefabName)) engine::Prefab::Register(PrefabName, &BannerBackground::Build);
}

}  // namespace Tidekit::Ads::UI
