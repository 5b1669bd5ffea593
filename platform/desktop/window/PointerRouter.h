#pragma once
// PointerRouter: where the window's pointer goes. The mouse is the one
// finger, touches too (the first finger only, and never both at once);
// window points become game screen pixels through the letterbox. Normally
// the pointer goes to the engine's input. While a cover (a full-screen ad)
// is up it goes to the cover instead, so no tap, drag or hover reaches the
// game; a finger held on the game when the cover comes up is lifted there.
#include "engine/math/Math.h"
#include "platform/desktop/window/Letterbox.h"

union SDL_Event;

namespace engine {
class InputState;
}

namespace platform::desktop {

/// Something drawn over the game that takes the pointer while it is up.
class PointerCover {
 public:
  virtual ~PointerCover() = default;
  [[nodiscard]] virtual bool Covering() const = 0;
  /// Game screen pixels.
  virtual void PointerDown(engine::Vector2 point) = 0;
  virtual void PointerUp(engine::Vector2 point) = 0;
};

/// The window's shape as the router needs it.
struct WindowGeometry {
  Letterbox letterbox;
  float pixelRatio = 1;  ///< drawable pixels per window point
  int drawableWidth = 0, drawableHeight = 0;
};

class PointerRouter {
 public:
  explicit PointerRouter(engine::InputState& input, PointerCover* cover = nullptr) : input_(input), cover_(cover) {}

  /// Routes one SDL event; false when it is not a pointer event.
  bool Handle(const SDL_Event& event, const WindowGeometry& window);
  /// Before each frame: lifts a finger held on the game once a cover is up.
  void BeforeFrame();
  /// Forgets the pointer (the app went to the background).
  void Reset();

 private:
  enum class Source { None, Mouse, Finger };
  void Down(Source source, engine::Vector2 game);
  void Move(engine::Vector2 game);
  void Up(engine::Vector2 game);
  [[nodiscard]] bool Covered() const { return cover_ && cover_->Covering(); }

  engine::InputState& input_;
  PointerCover* cover_;
  Source held_ = Source::None;
  long long fingerId_ = -1;
  bool toCover_ = false;  ///< the held press went to the cover
  engine::Vector2 last_{0};
};

}  // namespace platform::desktop
