/*
 * Each activation measures the display and writes the matching layout's rectangles, the text size
 * and the corner radii straight into the referenced UI objects. The values come from this
 * component's own settings, not from what the objects currently hold, so applying a layout again
 * does not accumulate changes.
 */
#include "sdk/consent/PreCPMDialogLayout.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/services/ScreenUtility.h"

namespace Tidekit::Consent {

void PreCPMDialogLayout::OnEnable() { Apply(ScreenUtility::GetDisplayInchSize()); }

void PreCPMDialogLayout::Apply(float inches) {
  // Strictly below: a display of exactly 6.2 inches gets the tablet layout.
  const bool mobile = inches < TabletInches;
  const std::string name = mobile ? MobileLayout : TabletLayout;
  for (const RectLayout& layout : rects) {
    if (layout.name != name) continue;
    for (const RectSetting& s : layout.rects) {
      auto* r = s.target.get();
      if (!r) continue;
      r->anchorMin = s.anchorMin;
      r->anchorMax = s.anchorMax;
      r->pivot = s.pivot;
      r->anchoredPosition = s.anchoredPosition;
      r->sizeDelta = s.sizeDelta;
    }
  }
  const float fontSize = mobile ? 40.0f : 32.0f;
  for (auto& t : texts)
    if (auto* text = t.get()) text->fontSize = fontSize;
  // A larger pixels-per-unit multiplier draws the same corner smaller.
  const float multiplier = mobile ? 1.0f : 1.5f;
  // Divides the stored base radius: 12 stays 12 on a phone and becomes 8 on a tablet.
  for (auto& rounded : roundeds)
    if (auto* image = rounded.image.get()) image->cornerRadius = rounded.cornerRadius / multiplier;
  applied_ = name;
}

}  // namespace Tidekit::Consent
