#pragma once
// VideoProceduralPlayback: video playback on the desktop, which has no clip
// files: every clip name opens into a short looping animation made from the
// name itself (its colour, its sweep and its shape follow from a hash of
// the name), so two clips look different and one clip always looks the
// same. An empty name opens nothing.
#include <memory>
#include <string>

#include "sdk/platform/IVideoPlayback.h"

namespace Tidekit::Desktop {

class ProceduralClip final : public Platform::IVideoSource {
 public:
  explicit ProceduralClip(const std::string& clipName);
  [[nodiscard]] double DurationSeconds() const override { return duration_; }
  [[nodiscard]] Platform::VideoFrame FrameAt(double seconds) const override;
  [[nodiscard]] float baseHue() const { return hue_; }

 private:
  double duration_ = 3.0;
  float hue_ = 0;  ///< degrees
  bool roundShape_ = false;
};

class VideoProceduralPlayback final : public Platform::IVideoPlayback {
 public:
  [[nodiscard]] std::shared_ptr<const Platform::IVideoSource> Open(const std::string& clipName) override;
  static std::shared_ptr<VideoProceduralPlayback> Install();
};

}  // namespace Tidekit::Desktop
