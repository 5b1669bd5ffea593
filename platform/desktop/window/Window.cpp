/*
 * Owns the SDL window and its GL context and keeps the sizes used to place the picture. Open works
 * in a fixed order: hints, subsystems, GL attributes, window, context, then the calls that need a
 * current context. Close undoes this and can be called repeatedly.
 */
#include "platform/desktop/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/desktop/render/Gl.h"

namespace platform::desktop {

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int gameWidth, int gameHeight, bool vsync, std::string* error) {
  gameWidth_ = gameWidth;
  gameHeight_ = gameHeight;
  // Touches are handled as touches; SDL must not also turn them into mouse events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // Fit the portrait window on the desktop, keeping the game's shape.
  int w = gameWidth, h = gameHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The 1.0 keeps the window from growing past the game's size. A 1000x2000 game on a 1920x1000
    // area gets 0.5 and opens at 500x1000.
    float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(w),
                          static_cast<float>(usable.h) / static_cast<float>(h)});
    w = std::max(64, static_cast<int>(static_cast<float>(w) * fit));
    h = std::max(64, static_cast<int>(static_cast<float>(h) * fit));
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    // Close gives the subsystems back only when a window exists, so this path must do it itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  // Applies to the current context, which SDL_GL_CreateContext has just made current.
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  if (const GLubyte* r = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(r);
  UpdateLetterbox();
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    // SDL counts subsystem starts, so this pairs with the one in Open. Inside the window test, a
    // second Close does not release them twice.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  window_ = nullptr;
}

void Window::UpdateLetterbox() {
  if (!window_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // An 800-point window with 1600 drawable pixels gives 2. A zero width falls back to 1 to avoid
  // dividing by zero.
  pixelRatio_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.0f;
  letterbox_ = Letterbox::Fit(drawableWidth_, drawableHeight_, gameWidth_, gameHeight_);
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace platform::desktop
