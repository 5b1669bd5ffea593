#pragma once
// PreAdsDialogAnimation: how the pre-ads dialog comes and goes. The base
// animation drops a bouncing icon and fills a gauge over the dialog's delay,
// on real time; a game may derive its own.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class RectTransform;
class Image;
}  // namespace engine

namespace Tidekit::Ads::UI {

class PreAdsDialogAnimation : public engine::Behaviour {
 public:
  enum class Easing { In = 0, Out = 1, InOut = 2 };

  engine::Ref<engine::RectTransform> icon;
  engine::Ref<engine::Image> gauge;  ///< its fillAmount is the gauge ratio
  engine::Vector2 initialPosition{0};
  engine::Vector3 initialRotation{0};

  void Awake() override;

  virtual void OnShown(AdType type, float delay);
  virtual void OnStarted(AdType type) {}
  virtual void OnHidden(AdType type);

  /// The eased fraction, clamped to 0..1.
  [[nodiscard]] static float Ease(Easing easing, float t);
  /// The gauge ratio `elapsed` seconds into a fill of `duration` seconds.
  [[nodiscard]] static float GaugeRatio(float elapsed, float duration);

 protected:
  void RunIcon(float duration);
  void RunGauge(float duration);
};

}  // namespace Tidekit::Ads::UI
