/*
 * Merges mouse and touch into one pointer and sends it to the game's input or to the cover. Handle
 * converts positions and filters events by who holds the pointer; Down picks the receiver and Up
 * follows that choice. BeforeFrame changes the receiver when a cover appears during a press.
 */
#include "platform/desktop/window/PointerRouter.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace platform::desktop {

bool PointerRouter::Handle(const SDL_Event& e, const WindowGeometry& w) {
  auto fromWindow = [&](Sint32 x, Sint32 y) {
    return w.letterbox.ToGame({static_cast<float>(x) * w.pixelRatio, static_cast<float>(y) * w.pixelRatio},
                              w.drawableHeight);
  };
  // SDL gives touch positions as fractions of the window, so they scale by the drawable size and
  // need no pixel ratio.
  auto fromTouch = [&](float nx, float ny) {
    return w.letterbox.ToGame({nx * static_cast<float>(w.drawableWidth), ny * static_cast<float>(w.drawableHeight)},
                              w.drawableHeight);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes from touches are skipped, or one touch would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held_ != Source::None) break;
      if (auto p = fromWindow(e.button.x, e.button.y); p.inside) Down(Source::Mouse, p.game);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || held_ == Source::Finger) break;
      Move(fromWindow(e.motion.x, e.motion.y).game);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held_ != Source::Mouse) break;
      // The release is delivered even off the picture, clamped to its edge; otherwise the press
      // would stay held.
      Up(fromWindow(e.button.x, e.button.y).game);
      break;
    case SDL_FINGERDOWN:
      if (held_ != Source::None) break;
      if (auto p = fromTouch(e.tfinger.x, e.tfinger.y); p.inside) {
        fingerId_ = static_cast<long long>(e.tfinger.fingerId);
        Down(Source::Finger, p.game);
      }
      break;
    case SDL_FINGERMOTION:
      if (held_ != Source::Finger || static_cast<long long>(e.tfinger.fingerId) != fingerId_) break;
      Move(fromTouch(e.tfinger.x, e.tfinger.y).game);
      break;
    case SDL_FINGERUP:
      if (held_ != Source::Finger || static_cast<long long>(e.tfinger.fingerId) != fingerId_) break;
      Up(fromTouch(e.tfinger.x, e.tfinger.y).game);
      fingerId_ = -1;
      break;
    default: return false;
  }
  return true;
}

void PointerRouter::Down(Source source, engine::Vector2 game) {
  held_ = source;
  last_ = game;
  // Decided once per press, so a cover that goes away before the release still gets that release.
  toCover_ = Covered();
  if (toCover_)
    cover_->PointerDown(game);
  else
    input_.PushDown(game);
}

void PointerRouter::Move(engine::Vector2 game) {
  // Kept up to date even when the move is withheld, because BeforeFrame lifts the finger at this
  // position.
  last_ = game;
  // A press that went to the cover stays there until it is lifted.
  if (held_ != Source::None ? toCover_ : Covered()) return;
  input_.PushMove(game);
}

void PointerRouter::Up(engine::Vector2 game) {
  last_ = game;
  if (toCover_)
    cover_->PointerUp(game);
  else
    input_.PushUp(game);
  held_ = Source::None;
  toCover_ = false;
}

void PointerRouter::BeforeFrame() {
  if (held_ == Source::None || toCover_ || !Covered()) return;
  // The game lets go of the finger; its release, later, is the cover's
  // (a release without a press on it, so it does nothing there).
  input_.PushUp(last_);
  // From here Move sends nothing and Up goes to the cover, so the game does not see a second
  // release.
  toCover_ = true;
}

void PointerRouter::Reset() {
  if (held_ != Source::None) input_.Reset();
  held_ = Source::None;
  fingerId_ = -1;
  toCover_ = false;
}

}  // namespace platform::desktop
