#pragma once
// Window: the portrait SDL window with its OpenGL 3.3 core context. Opens
// at the game's size (scaled down to fit the desktop when needed),
// resizable; the game's picture is letterboxed into whatever size it has.
#include <string>

#include "platform/desktop/window/Letterbox.h"

struct SDL_Window;

namespace platform::desktop {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// False with `error` set when no window or no GL 3.3 context can be made.
  bool Open(const std::string& title, int gameWidth, int gameHeight, bool vsync, std::string* error);
  void Close();
  [[nodiscard]] bool isOpen() const { return window_ != nullptr; }

  /// Re-reads the drawable size and fits the letterbox (after a resize).
  void UpdateLetterbox();
  [[nodiscard]] const Letterbox& letterbox() const { return letterbox_; }
  [[nodiscard]] int drawableWidth() const { return drawableWidth_; }
  [[nodiscard]] int drawableHeight() const { return drawableHeight_; }
  /// Drawable pixels per window coordinate (HiDPI).
  [[nodiscard]] float pixelRatio() const { return pixelRatio_; }
  [[nodiscard]] SDL_Window* handle() const { return window_; }
  [[nodiscard]] const std::string& renderer() const { return renderer_; }

  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int gameWidth_ = 0, gameHeight_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  float pixelRatio_ = 1;
  Letterbox letterbox_;
  std::string renderer_;
};

}  // namespace platform::desktop
