/*
 * Turns one engine frame into pixels in the back buffer and can hand those pixels back as a PNG.
 * Init must succeed before the first Render, and the box, drawable size and nudge set beforehand
 * decide the viewport and the scissor. Render gathers into the reused frame_, paints the bars,
 * then lets the scene and the UI draw under the same scissor. ReadPicture returns rows in the
 * order WritePng takes them.
 */
#include "platform/desktop/render/DesktopRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>

#include "engine/app/Files.h"
#include "engine/core/Engine.h"

namespace platform::desktop {

bool DesktopRenderer::Init(std::string* error) { return scene_.Init(error) && ui_.Init(error); }

void DesktopRenderer::Render(engine::Engine& engine) {
  auto start = std::chrono::steady_clock::now();
  ++frameNumber_;
  engine::GatherRenderFrame(engine, frame_);

  // The bars: a calm dark teal around the picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  glClearColor(0.13f, 0.17f, 0.19f, 1);
  // glClear ignores the viewport but obeys the scissor, so the bars cover the whole drawable only
  // while the scissor test is off.
  glClear(GL_COLOR_BUFFER_BIT);
  // Nudged, the picture moves and its place keeps its edges: the strip it
  // leaves shows the bars' colour.
  // (The scissor is the moved picture within its place, so the camera's
  // clear does not fill the strip.)
  const int left = box_.x + std::max(0, nudgeX_), right = box_.x + box_.width + std::min(0, nudgeX_);
  // With box_.y 100 and height 800, a nudge of 5 gives 105 to 900, and a nudge of -5 gives 100 to
  // 895.
  const int bottom = box_.y + std::max(0, nudgeY_), top = box_.y + box_.height + std::min(0, nudgeY_);
  glViewport(box_.x + nudgeX_, box_.y + nudgeY_, box_.width, box_.height);
  // A nudge larger than the box would give a negative size, which glScissor rejects as an error.
  glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
  glEnable(GL_SCISSOR_TEST);

  scene_.Draw(frame_, frameNumber_);
  engine::Vector2 screen(static_cast<float>(box_.gameWidth), static_cast<float>(box_.gameHeight));
  ui_.Draw(frame_.ui, screen, box_.scale, frameNumber_);
  glDisable(GL_SCISSOR_TEST);
  lastRenderMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Reads the box at its resting place, so a nudged picture comes out shifted, with the strip of bar
// colour included.
std::vector<uint8_t> DesktopRenderer::ReadPicture(int* width, int* height) const {
  *width = box_.width;
  *height = box_.height;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(box_.width) * static_cast<size_t>(box_.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(box_.x, box_.y, box_.width, box_.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  size_t row = static_cast<size_t>(box_.width) * 4;
  // GL returns the bottom row first: with a height of 3, output row 0 is copied from source row 2.
  for (int y = 0; y < box_.height; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(box_.height - 1 - y) * row, row,
                topDown.data() + static_cast<size_t>(y) * row);
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;  // an opaque picture
  return topDown;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "no picture to write to " + path;
    return false;
  }
  // The PNG is built in memory first, so a failed encode returns before the file is touched.
  std::string bytes;
  // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
  // string through context. It appends because the data may come in several pieces.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot encode the picture for " + path;
    return false;
  }
  std::string why;
  if (!engine::files::WriteFileAtomic(path, bytes, &why)) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace platform::desktop
