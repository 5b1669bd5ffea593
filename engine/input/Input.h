#pragma once
// One pointer: the finger (or the mouse). A backend or a test script pushes
// raw events; at the start of each frame they are folded into the frame's
// state: pressed this frame, held, released this frame, position in screen
// pixels from the bottom-left. A press and release inside one frame still
// reads as pressed and released in that frame.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class InputState {
 public:
  void PushDown(Vector2 position) { queue_.push_back({Event::Down, position}); }
  void PushMove(Vector2 position) { queue_.push_back({Event::Move, position}); }
  void PushUp(Vector2 position) { queue_.push_back({Event::Up, position}); }
  /// Folds the queued events into this frame's state.
  void BeginFrame();
  /// Forgets the pointer (focus lost, scene reset).
  void Reset();

  [[nodiscard]] bool pressedThisFrame() const { return pressed_; }
  [[nodiscard]] bool held() const { return held_; }
  [[nodiscard]] bool releasedThisFrame() const { return released_; }
  [[nodiscard]] Vector2 position() const { return position_; }
  /// Where the pointer went down last.
  [[nodiscard]] Vector2 pressPosition() const { return pressPosition_; }

 private:
  enum class Event { Down, Move, Up };
  struct Queued {
    Event kind;
    Vector2 position;
  };
  std::vector<Queued> queue_;
  bool pressed_ = false, held_ = false, released_ = false;
  bool down_ = false;
  Vector2 position_{0}, pressPosition_{0};
};

/// The game's read of the pointer.
struct Input {
  [[nodiscard]] static bool GetPointerDown();
  [[nodiscard]] static bool GetPointer();
  [[nodiscard]] static bool GetPointerUp();
  /// Pixels, z = 0.
  [[nodiscard]] static Vector3 pointerPosition();
};

}  // namespace engine
