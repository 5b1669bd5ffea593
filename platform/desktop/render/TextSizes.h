#pragma once
// TextSizes: the pixel size each UI text is rasterised at. A text at rest
// gets its exact size, so it looks as sharp as the font can draw it. A text
// whose size changes from frame to frame (a scale tween, a pulse) gets the
// next size up on a ladder of steps 1/8 octave apart, and its quad is
// scaled down to the exact size until the size has held for `kSettleFrames`
// (a slow tween changes size only every few frames): the tween reuses a handful of cached
// textures instead of rasterising and uploading a new one every frame.
#include <cstddef>
#include <unordered_map>

namespace engine {
class Text;
}

namespace platform::desktop {

/// The ladder size for `pixelSize`: the smallest step at or above it (sizes
/// up to 8 are their own steps), at most one step (9 %, or a pixel) above.
[[nodiscard]] int TextSizeStep(int pixelSize);

class TextSizes {
 public:
  /// The size to rasterise `text` at in frame `frame`, when it appears at
  /// `pixelSize` on screen.
  int RasterSize(const engine::Text* text, int pixelSize, long long frame);
  /// Forgets texts not drawn since `frame - idleFrames`.
  void Collect(long long frame, long long idleFrames);
  [[nodiscard]] size_t trackedCount() const { return seen_.size(); }

  static constexpr long long kSettleFrames = 12;

 private:
  static constexpr long long kNeverChanged = -1;
  struct Seen {
    int pixelSize = 0;
    long long frame = 0;         ///< last drawn
    long long changedFrame = 0;  ///< when its size last changed while on screen, or kNeverChanged
  };
  std::unordered_map<const engine::Text*, Seen> seen_;
};

}  // namespace platform::desktop
