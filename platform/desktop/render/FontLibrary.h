#pragma once
// FontLibrary: the DejaVu fonts through SDL_ttf, opened once per size and
// weight (and outline width). Text that grows or shrinks on screen (a
// scale tween) asks for a new size every frame, and each open font holds
// its face and glyph cache: only the `kMaxOpenFonts` used last stay open.
// Works without a display, so text measures are the same in tests as in
// the window.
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

  static constexpr size_t kMaxOpenFonts = 12;

  /// The font at `pixelSize` (clamped to 4..512), or null when not ok. The
  /// pointer holds until the next call (which may close the font).
  [[nodiscard]] TTF_Font* Get(int pixelSize, bool bold, int outline = 0) const;
  /// Fonts open now.
  [[nodiscard]] size_t openFonts() const { return fonts_.size(); }

  bool RenderLine(const std::string& utf8, int pixelSize, bool bold, int outline, TextBitmap* out) const override;

 private:
  bool ok_ = false;
  bool started_ = false;
  std::string error_;
  struct OpenFont {
    TTF_Font* font = nullptr;
    unsigned long long lastUse = 0;
  };
  mutable std::map<std::tuple<int, bool, int>, OpenFont> fonts_;
  mutable unsigned long long uses_ = 0;
};

}  // namespace platform::desktop
