#pragma once
// PreCPMDialogLayout: fits the pre-CMP dialog to phones and tablets. Each
// time the dialog becomes active it applies the rectangle layout "Mobile"
// (display diagonal below 6.2 inches: its texts at font size 40, rounded
// corners at multiplier 1) or "Tablet" (font size 32, multiplier 1.5).
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Tidekit::Consent {

class PreCPMDialogLayout final : public engine::Behaviour {
 public:
  static constexpr float TabletInches = 6.2f;
  static constexpr const char* MobileLayout = "Mobile";
  static constexpr const char* TabletLayout = "Tablet";

  /// One element's rectangle in a layout.
  struct RectSetting {
    engine::Ref<engine::RectTransform> target;
    engine::Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0}, sizeDelta{100};
  };
  struct RectLayout {
    std::string name;
    std::vector<RectSetting> rects;
  };
  /// An image with rounded corners and its corner radius at multiplier 1.
  struct Rounded {
    engine::Ref<engine::Image> image;
    float cornerRadius = 12;
  };

  std::vector<RectLayout> rects;
  std::vector<Rounded> roundeds;
  std::vector<engine::Ref<engine::Text>> texts;

  /// Applies the layout for a display of `inches`.
  void Apply(float inches);
  /// "Mobile" or "Tablet", whichever was applied last; empty before.
  [[nodiscard]] const std::string& appliedLayout() const { return applied_; }

  void OnEnable() override;

 private:
  std::string applied_;
};

}  // namespace Tidekit::Consent
