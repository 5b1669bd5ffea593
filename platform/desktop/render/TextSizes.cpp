#include "platform/desktop/render/TextSizes.h"

#include <cmath>

namespace platform::desktop {

int TextSizeStep(int pixelSize) {
  constexpr int kExactUpTo = 8;
  constexpr double kStepsPerOctave = 8.0;
  if (pixelSize <= kExactUpTo) return pixelSize;
  // The first step that rounds to pixelSize or more, from just below it.
  double k = std::floor(std::log2(static_cast<double>(pixelSize) / kExactUpTo) * kStepsPerOctave);
  int step = 0;
  while ((step = static_cast<int>(std::lround(kExactUpTo * std::exp2(k / kStepsPerOctave)))) < pixelSize) ++k;
  return step;
}

int TextSizes::RasterSize(const engine::Text* text, int pixelSize, long long frame) {
  auto [it, first] = seen_.try_emplace(text, Seen{pixelSize, frame});
  Seen& seen = it->second;
  // Drawn last frame (or already this frame) at another size: it is moving.
  const bool moving = !first && seen.frame >= frame - 1 && seen.pixelSize != pixelSize;
  seen = {pixelSize, frame};
  return moving ? TextSizeStep(pixelSize) : pixelSize;
}

void TextSizes::Collect(long long frame, long long idleFrames) {
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (frame - it->second.frame > idleFrames) {
      it = seen_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::desktop
