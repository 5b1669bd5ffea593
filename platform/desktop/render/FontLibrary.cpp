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
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  // TTF_Init counts; every library that started it quits it.
  if (started_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) const {
  if (!started_) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_tuple(pixelSize, bold, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? kBoldPath : kRegularPath, pixelSize);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  fonts_.emplace(key, font);
  return font;
}

}  // namespace platform::desktop
