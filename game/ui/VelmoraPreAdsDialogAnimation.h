#pragma once
// VelmoraPreAdsDialogAnimation: Velmora's own pre-ads dialog animation. In
// place of the SDK's bouncing drop and gauge, a cotton swab slides in from
// the left under the game's two labels while the dialog counts down. The
// dialog template "VelmoraPreAdsDialog" is the SDK's dialog with this
// animation and the swab picture: the game registers it as a prefab with
// the scene (RegisterPrefab) and names it in its ad settings
// (preAdsDialogTemplate), and the ad manager instantiates it by that name.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "sdk/ads/ui/PreAdsDialogAnimation.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Velmora {

class VelmoraPreAdsDialogAnimation final : public Tidekit::Ads::UI::PreAdsDialogAnimation {
 public:
  static constexpr const char* PrefabName = "VelmoraPreAdsDialog";
  /// How far left of its rest the swab starts, and how long it slides.
  static constexpr float SlideDistance = 100;
  static constexpr float SlideSeconds = 0.7f;

  engine::Ref<engine::RectTransform> swab;  ///< the cotton-swab picture
  engine::Ref<engine::Text> mainLabel;
  engine::Ref<engine::Text> subLabel;

  void Awake() override;
  void OnShown(Tidekit::Ads::AdType type, float delay) override;

  /// The slide's fraction `t` (0..1) of the way: 1 − (1 − t)³.
  [[nodiscard]] static float SlideFraction(float t);
  /// Where the swab rests (its place in the template).
  [[nodiscard]] engine::Vector2 RestPosition() const { return rest_; }

  /// Registers the template with the current engine's prefabs.
  static void RegisterPrefab();
  /// The SDK's dialog card with this animation: the swab in place of the
  /// drop and the gauge, the title and message as the main and sub labels.
  static engine::GameObject& Build(engine::Transform* parent);

 private:
  engine::Vector2 rest_{0};
};

}  // namespace Velmora
