/*
 * Scales sizes taken at the one reference size to the requested font size.
 */
#include "platform/desktop/render/TtfTextMeasurer.h"

#include <SDL2/SDL_ttf.h>

#include <string>

namespace platform::desktop {

float TtfTextMeasurer::LineWidth(std::string_view utf8, float fontSize, bool bold) const {
  TTF_Font* font = fonts_.Get(kReferenceSize, bold);
  if (!font || utf8.empty()) return 0;
  int w = 0, h = 0;
  // TTF_SizeUTF8 needs a terminated string, which a string_view does not promise.
  std::string line(utf8);
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w) * fontSize / kReferenceSize;
}

float TtfTextMeasurer::LineHeight(float fontSize, bool bold) const {
  TTF_Font* font = fonts_.Get(kReferenceSize, bold);
  if (!font) return fontSize * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / kReferenceSize;
}

}  // namespace platform::desktop
