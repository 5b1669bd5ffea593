#pragma once
// UiRenderer: draws the laid-out UI over the scene in screen pixels —
// images as antialiased shapes with their fills, text as cached
// textures rasterised at the size they appear on screen (a text whose size
// is changing borrows a nearby size's texture, see TextSizes).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiFrame.h"
#include "platform/desktop/render/GlProgram.h"
#include "platform/desktop/render/TextRaster.h"
#include "platform/desktop/render/TextSizes.h"
#include "platform/desktop/render/UiShapes.h"

namespace platform::desktop {

class UiRenderer {
 public:
  explicit UiRenderer(const TextRaster& fonts) : fonts_(fonts) {}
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
  /// Only the part `part` (0..1 both ways) of the quad min..max: its pixels
  /// shade as they would in the whole quad.
  void QuadPart(const engine::Matrix3x3& toScreen, engine::Vector2 min, engine::Vector2 max, const UnitBox& part);
  /// Plain rects on whole pixels wait here: the next one over the same
  /// pixels (a backdrop over a backdrop) is blended into it on the CPU, so
  /// the screen is filled once. Any other draw flushes the waiting rect.
  void DrawFlat(const engine::Matrix3x3& toScreen, engine::Vector2 min, engine::Vector2 max,
                engine::Color premultiplied);
  void FlushFlat();
  /// The quad lies on whole window pixels, unrotated.
  [[nodiscard]] bool OnWholePixels(const engine::Matrix3x3& toScreen, engine::Vector2 min, engine::Vector2 max) const;
  void CollectTexts(long long frame);

  // Program variants, so that each pixel pays only for its own kind of shape.
  enum Variant { kBasic = 0, kRadial = 1, kText = 2, kIcon = 3, kFlat = 4, kVariants = 5 };
  void Use(int variant);

  const TextRaster& fonts_;
  struct Locations {
    GLint screen, color, size, pixel, shape, radius, ring, fill, fillRect, fillStart, fillSweep, text;
  };
  GlProgram programs_[kVariants];
  Locations locations_[kVariants]{};
  bool frameSet_[kVariants]{};
  int current_ = -1;
  Locations loc_{};
  struct PendingFlat {
    bool waiting = false;
    engine::Matrix3x3 toScreen{1.0f};
    engine::Vector2 min{0}, max{0};
    engine::Vector2 screenMin{0}, screenMax{0};
    engine::Color color;
  };
  PendingFlat flat_;
  GLuint vao_ = 0, vbo_ = 0;
  engine::Vector2 screen_{0};
  float pixel_ = 1;
  /// Texts not drawn for this long (a changing counter, a closed screen) go.
  static constexpr long long kTextIdleFrames = 180;
  std::unordered_map<std::string, TextTexture> texts_;
  TextSizes textSizes_;
  std::string key_;
};

}  // namespace platform::desktop
