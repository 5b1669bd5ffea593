#pragma once
// NativeAlertDialog: the platform's alert box drawn as an in-game dialog, for
// platforms without a native alert service (the desktop): a title, a message
// and one to three buttons (side by side for two, stacked for three). A tap
// on a button closes the alert and reports the button's index once. Alerts
// asked for while one is open wait their turn.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/platform/INativeAlerts.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Tidekit::UI {

class NativeAlertDialog final : public engine::Behaviour {
 public:
  static constexpr int MaxButtons = 3;

  engine::Ref<engine::Text> titleLabel;
  engine::Ref<engine::Text> messageLabel;
  engine::Ref<engine::Button> buttons[MaxButtons];
  engine::Ref<engine::Text> buttonLabels[MaxButtons];

  /// Shows `alert` now, or after the alerts before it have closed.
  void Show(Platform::NativeAlert alert, std::function<void(int)> done);
  /// Bound to the buttons.
  void OnClickButton(int index);
  [[nodiscard]] bool IsShown() const { return current_.has_value(); }
  [[nodiscard]] const Platform::NativeAlert* currentAlert() const { return current_ ? &current_->alert : nullptr; }
  [[nodiscard]] size_t waitingCount() const { return waiting_.size(); }

  /// The alert panel under `parent` (inactive).
  static NativeAlertDialog& Build(engine::Transform& parent);

 private:
  struct Pending {
    Platform::NativeAlert alert;
    std::function<void(int)> done;
  };
  void Present(Pending pending);
  void Layout(size_t buttonCount);

  std::optional<Pending> current_;
  std::deque<Pending> waiting_;
};

}  // namespace Tidekit::UI
