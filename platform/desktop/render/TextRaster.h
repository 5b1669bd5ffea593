#pragma once
// TextRaster: turns one line of UI text into a coverage bitmap, the one
// thing the shared renderer needs of a font library. The desktop's comes
// from SDL_ttf (FontLibrary), the browser's from stb_truetype
// (platform/web/StbFontLibrary); both rasterise the same DejaVu fonts.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::desktop {

struct TextBitmap {
  int width = 0, height = 0;
  /// Coverage 0..255, rows bottom first (as GL reads a texture).
  std::vector<uint8_t> alpha;
};

class TextRaster {
 public:
  virtual ~TextRaster() = default;
  /// `utf8` at `pixelSize`, `outline` pixels thicker all round when above 0;
  /// false when the line cannot be drawn (no font, empty result).
  virtual bool RenderLine(const std::string& utf8, int pixelSize, bool bold, int outline, TextBitmap* out) const = 0;
};

}  // namespace platform::desktop
