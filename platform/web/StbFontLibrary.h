#pragma once
// StbFontLibrary: the DejaVu fonts through stb_truetype, for the browser
// build (which has no SDL_ttf). It rasterises the UI's text lines for the
// shared renderer and measures them for the layout, with the metrics
// SDL_ttf gives on the desktop: a pixel size is the em size, a line is
// ascent to descent high, the line skip adds the font's line gap, and an
// outline makes the line that many pixels thicker all round.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"
#include "platform/desktop/render/TextRaster.h"

namespace platform::web {

class StbFontLibrary final : public desktop::TextRaster, public engine::TextMeasurer {
 public:
  /// Reads the two font files; `ok()` tells whether both could be used.
  StbFontLibrary(const std::string& regularPath, const std::string& boldPath);
  ~StbFontLibrary() override;
  StbFontLibrary(const StbFontLibrary&) = delete;
  StbFontLibrary& operator=(const StbFontLibrary&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  bool RenderLine(const std::string& utf8, int pixelSize, bool bold, int outline,
                  desktop::TextBitmap* out) const override;
  [[nodiscard]] float LineWidth(std::string_view utf8, float fontSize, bool bold) const override;
  [[nodiscard]] float LineHeight(float fontSize, bool bold) const override;

  /// The code points of `utf8`; a malformed byte reads as U+FFFD.
  [[nodiscard]] static std::vector<int> CodePoints(std::string_view utf8);

 private:
  struct Face;
  [[nodiscard]] const Face* FaceFor(bool bold) const;
  std::unique_ptr<Face> faces_[2];
  bool ok_ = false;
  std::string error_;
};

}  // namespace platform::web
