/*
 * Opens fonts on demand and turns a line of text into a bitmap of coverage values. The constructor
 * starts SDL_ttf and opens both weights once as a check; RenderLine then fetches its font through
 * Get, which keeps a small map and closes the least recently used font when it is full. The map
 * and the use counter are mutable, so const calls still change them.
 */
#include "platform/desktop/render/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace platform::desktop {

FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf did not start: ") + TTF_GetError();
    return;
  }
  started_ = true;
  ok_ = true;
  // Opening both weights here finds a missing file at start-up. On failure started_ stays true, so
  // the destructor still balances TTF_Init.
  for (bool bold : {false, true}) {
    if (!Get(32, bold)) {
      ok_ = false;
      error_ = std::string("cannot open ") + (bold ? kBoldPath : kRegularPath) + ": " + TTF_GetError() +
               " (install fonts-dejavu-core)";
      return;
    }
  }
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit; entries for failed opens hold null and are skipped.
  for (auto& [key, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  fonts_.clear();
  // TTF_Init counts; every library that started it quits it.
  if (started_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) const {
  if (!started_) return nullptr;
  // Clamping before the key is made lets sizes 600 and 512 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_tuple(pixelSize, bold, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font;
  }
  // Room is made before the insert, so the map never holds more than kMaxOpenFonts entries.
  if (fonts_.size() >= kMaxOpenFonts) {
    // Full: the font used longest ago goes (it opens again when asked for).
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  TTF_Font* font = TTF_OpenFont(bold ? kBoldPath : kRegularPath, pixelSize);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a setting of the font itself, which is why it is part of the key.
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  // A failed open is stored too, so the same request returns null without trying the file again
  // until the entry is evicted.
  fonts_.emplace(key, OpenFont{font, ++uses_});
  return font;
}

bool FontLibrary::RenderLine(const std::string& utf8, int pixelSize, bool bold, int outline, TextBitmap* out) const {
  TTF_Font* font = Get(pixelSize, bold, outline);
  if (!font) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  // The loop below reads whole 32-bit pixels, so another format is refused. Until this check
  // passes, out is left untouched.
  if (!rendered || rendered->format->BytesPerPixel != 4) {
    if (rendered) SDL_FreeSurface(rendered);
    return false;
  }
  // Blended text comes as 32-bit ARGB: keep the coverage only (the shader
  // tints it), rows bottom-up for GL.
  out->width = rendered->w;
  out->height = rendered->h;
  out->alpha.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height), 0);
  SDL_LockSurface(rendered);
  const Uint32 aMask = rendered->format->Amask;
  const Uint8 aShift = rendered->format->Ashift;
  for (int y = 0; y < out->height; ++y) {
    // The pitch is in bytes and may exceed width * 4, so rows are stepped in bytes before the
    // cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(rendered->pixels) +
                                                      static_cast<ptrdiff_t>(y) * rendered->pitch);
    uint8_t* line = out->alpha.data() + static_cast<size_t>(out->height - 1 - y) * static_cast<size_t>(out->width);
    // With a mask of 0xFF000000 and a shift of 24, the pixel 0x80FFFFFF gives a coverage of 0x80.
    for (int x = 0; x < out->width; ++x) line[x] = static_cast<uint8_t>((row[x] & aMask) >> aShift);
  }
  SDL_UnlockSurface(rendered);
  SDL_FreeSurface(rendered);
  return true;
}

}  // namespace platform::desktop
