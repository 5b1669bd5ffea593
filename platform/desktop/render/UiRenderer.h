#pragma once
// UiRenderer: draws the laid-out UI over the scene in screen pixels —
// images as antialiased shapes with their fills, text as cached SDL_ttf
// textures rasterised at the size they appear on screen.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiFrame.h"
#include "platform/desktop/render/FontLibrary.h"
#include "platform/desktop/render/GlProgram.h"

namespace platform::desktop {

class UiRenderer {
 public:
  explicit UiRenderer(const FontLibrary& fonts) : fonts_(fonts) {}
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string* error);
  /// `screen`: the game's screen in pixels; `drawableScale`: window pixels
  /// per screen pixel (text is rasterised at that resolution).
  void Draw(const std::vector<engine::UiLayer>& layers, engine::Vector2 screen, float drawableScale,
            long long frameNumber);
  [[nodiscard]] size_t cachedTextCount() const { return texts_.size(); }

 private:
  struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
    long long lastUsedFrame = 0;
  };
  void DrawImage(const engine::UiElement& e, float scaleFactor);
  void DrawText(const engine::UiElement& e, float scaleFactor, float drawableScale, long long frameNumber);
  const TextTexture* TextureFor(const std::string& line, int pixelSize, bool bold, int outline, long long frame);
  void Quad(const engine::Matrix3x3& toScreen, engine::Vector2 min, engine::Vector2 max);
  void CollectTexts(long long frame);

  const FontLibrary& fonts_;
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  struct Locations {
    GLint screen, color, size, pixel, shape, radius, ring, fill, fillRect, fillStart, fillSweep, text;
  } loc_{};
  float pixel_ = 1;
  std::unordered_map<std::string, TextTexture> texts_;
  std::string key_;
};

}  // namespace platform::desktop
