#pragma once
// TtfTextMeasurer: measures UI text with the real DejaVu fonts, so labels
// wrap where they will be drawn. Widths are measured at a fixed reference
// size and scaled, which keeps them smooth across fractional font sizes.
#include "engine/ui/Text.h"
#include "platform/desktop/render/FontLibrary.h"

namespace platform::desktop {

class TtfTextMeasurer final : public engine::TextMeasurer {
 public:
  static constexpr int kReferenceSize = 100;

  explicit TtfTextMeasurer(const FontLibrary& fonts) : fonts_(fonts) {}
  [[nodiscard]] float LineWidth(std::string_view utf8, float fontSize, bool bold) const override;
  [[nodiscard]] float LineHeight(float fontSize, bool bold) const override;

 private:
  const FontLibrary& fonts_;
};

}  // namespace platform::desktop
