#include "platform/desktop/render/TextSizes.h"

#include <climits>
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
  auto [it, first] = seen_.try_emplace(text, Seen{pixelSize, frame, kNeverChanged});
  Seen& seen = it->second;
  // A new size while it was drawn last frame (or already this one) is a
  // move; one after a gap is a fresh start at rest.
  const bool drawnJustBefore = !first && seen.frame >= frame - 1;
  if (!drawnJustBefore) {
    seen.changedFrame = kNeverChanged;
  } else if (seen.pixelSize != pixelSize) {
    seen.changedFrame = frame;
  }
  seen.pixelSize = pixelSize;
  seen.frame = frame;
  const bool moving = seen.changedFrame != kNeverChanged && frame - seen.changedFrame < kSettleFrames;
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
