#pragma once
// ButtonSkin: one skin button on the skin settings screen. A locked skin
// shows an ad badge when it can be unlocked by a rewarded ad, or a question
// mark (and no picture) when it only comes from the clear screen's gauge.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Velmora {

struct SkinIcon;

class ButtonSkin : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _ImageSelected;
  /// Question mark: locked, not for sale.
  engine::Ref<engine::GameObject> _ImageHatena;
  /// The skin's picture.
  engine::Ref<engine::Image> _ImageIcon;
  /// Ad badge: locked, unlockable by a rewarded ad.
  engine::Ref<engine::GameObject> _ImageRewardParent;

  /// With the game master's UseRewardUnlockToolSkin on, the ad badge is
  /// shown; otherwise the question mark is.
  [[nodiscard]] bool IsLocked() const;
  void Lock();
  void Unlock();
  void Select();
  void UnSelect();
  [[nodiscard]] bool IsSelected() const;
  void Show();
  void Hide();
  /// Puts a skin's picture on the button.
  void SetIcon(const SkinIcon& icon);
  /// A short sideways shake: "this one is not yours yet". Taps during a
  /// shake restart it from the button's resting place.
  void Nudge();

 private:
  [[nodiscard]] static bool UseRewardUnlock();
  engine::Tween nudge_;
  engine::Vector3 restPosition_{0};
};

}  // namespace Velmora
