#pragma once
// FontLibrary: the DejaVu fonts through SDL_ttf, opened once per size and
// weight (and outline width) and kept. Works without a display, so text
// measures are the same in tests as in the window.
#include <map>
#include <string>
#include <tuple>

#include "platform/desktop/render/TextRaster.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

class FontLibrary final : public TextRaster {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  FontLibrary();
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// SDL_ttf started and both fonts open; otherwise `error()` says why.
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  /// The font at `pixelSize` (clamped to 4..512), or null when not ok.
  [[nodiscard]] TTF_Font* Get(int pixelSize, bool bold, int outline = 0) const;

  bool RenderLine(const std::string& utf8, int pixelSize, bool bold, int outline, TextBitmap* out) const override;

 private:
  bool ok_ = false;
  bool started_ = false;
  std::string error_;
  mutable std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
};

}  // namespace platform::desktop
