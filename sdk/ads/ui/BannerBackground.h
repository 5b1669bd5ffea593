#pragma once
// BannerBackground: a coloured band drawn behind the banner, with an outer
// cover that fills the screen edge beyond the safe area. Kept across scenes.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/ads/AdManager.h"

namespace engine {
class Image;
class RectTransform;
class GameObject;
class Transform;
}  // namespace engine

namespace Tidekit::Ads::UI {

class BannerBackground final : public engine::Behaviour {
 public:
  static constexpr const char* PrefabName = "TidekitBannerBackground";

  engine::Ref<engine::RectTransform> safeAreaBounds;
  engine::Ref<engine::Image> innerCover;  ///< "SafeAreaBounds/InnerCover"
  engine::Ref<engine::Image> outerCover;  ///< "SafeAreaBounds/OuterCover"
  AdColor color;

  void Start() override;
  /// Shows the band in `c` (white when its alpha is 0) laid out for the ad
  /// manager's banner position.
  void Show(AdColor c);
  void Hide();

  /// The banner's height in pixels for a screen `screenHeightPx` high at
  /// `dpi`, on Android (or another platform: 50 portrait, 32 landscape; 90
  /// on an iPad), or with MoPub without dummy ads (50).
  [[nodiscard]] static float BannerHeightPixels(bool android, bool mopubWithoutDummy, bool iPad, bool portrait,
                                                float screenHeightPx, float dpi);

  static void RegisterPrefab();
  static engine::GameObject& Build(engine::Transform* parent);
};

}  // namespace Tidekit::Ads::UI
