#pragma once
// DesktopRenderer: the engine's render backend on the desktop. Each frame it
// gathers the scene and the UI, clears the window with the letterbox bars,
// draws the scene into the game's picture and the UI over it, and keeps the
// time it took. A nudge (the window's stand-in for vibration) shifts the
// picture inside its place for a frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "platform/desktop/render/TextRaster.h"
#include "platform/desktop/render/SceneRenderer.h"
#include "platform/desktop/render/UiRenderer.h"
#include "platform/desktop/window/Letterbox.h"

namespace platform::desktop {

class DesktopRenderer final : public engine::RenderBackend {
 public:
  explicit DesktopRenderer(const TextRaster& fonts) : ui_(fonts) {}

  bool Init(std::string* error);
  /// Where the picture goes in the drawable; set before every frame.
  void set_target(const Letterbox& box, int drawableWidth, int drawableHeight) {
    box_ = box;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
  }
  /// Shifts the picture by (dx, dy) drawable pixels (y up) inside its
  /// place in the window; 0, 0 when at rest. Set before every frame.
  void set_nudge(int dx, int dy) {
    nudgeX_ = dx;
    nudgeY_ = dy;
  }
  void Render(engine::Engine& engine) override;

  /// Milliseconds the last Render took on the CPU side.
  [[nodiscard]] double lastRenderMs() const { return lastRenderMs_; }
  /// The game's picture of the last frame, RGBA rows top first (call before
  /// the buffers are swapped).
  [[nodiscard]] std::vector<uint8_t> ReadPicture(int* width, int* height) const;

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
  engine::RenderFrame frame_;
  Letterbox box_;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int nudgeX_ = 0, nudgeY_ = 0;
  double lastRenderMs_ = 0;
  long long frameNumber_ = 0;
};

/// Writes RGBA rows (top first) as a PNG; false with `error` set.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string* error);

}  // namespace platform::desktop
