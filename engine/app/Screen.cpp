/*
 * Forwards the game's static reads to the current engine's screen state and adjusts that state
 * when the size changes.
 */
#include "engine/app/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

void ScreenState::Resize(int w, int h) {
  // Must be compared before width and height change. From 540x960 to 1080x1920 a full safe area
  // grows along, while an inset one stays as it was.
  bool fullSafe = safeArea == Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  width = w;
  height = h;
  if (fullSafe) safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  // A square counts as portrait.
  orientation = h >= w ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

int Screen::width() { return Engine::Current().screen().width; }
int Screen::height() { return Engine::Current().screen().height; }
float Screen::dpi() { return Engine::Current().screen().dpi; }
Rect Screen::safeArea() { return Engine::Current().screen().safeArea; }
ScreenOrientation Screen::orientation() { return Engine::Current().screen().orientation; }

}  // namespace engine
