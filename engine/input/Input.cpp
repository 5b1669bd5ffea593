/*
 * Folds queued pointer events, in order, into one frame's state, which the static Input reads from
 * the current engine.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void InputState::BeginFrame() {
  pressed_ = released_ = false;
  for (const Queued& q : queue_) {
    position_ = q.position;
    switch (q.kind) {
      case Event::Down:
        // A second Down with no Up between is no new press, and pressPosition_ stays.
        if (!down_) {
          pressed_ = true;
          pressPosition_ = q.position;
        }
        down_ = true;
        break;
      case Event::Move: break;
      case Event::Up:
        if (down_) released_ = true;
        down_ = false;
        break;
    }
  }
  queue_.clear();
  // A tap within one frame ends with down_ false; pressed_ still makes it count as held.
  held_ = down_ || pressed_;
}

void InputState::Reset() {
  queue_.clear();
  pressed_ = held_ = released_ = down_ = false;
}

bool Input::GetPointerDown() { return Engine::Current().input().pressedThisFrame(); }
bool Input::GetPointer() { return Engine::Current().input().held(); }
bool Input::GetPointerUp() { return Engine::Current().input().releasedThisFrame(); }
Vector3 Input::pointerPosition() {
  Vector2 p = Engine::Current().input().position();
  return {p.x, p.y, 0};
}

}  // namespace engine
