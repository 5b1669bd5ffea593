#pragma once
// IVideoPlayback: the platform's video decoding as the SDK's in-game video
// player uses it: a clip by name opens into a source that gives the picture
// at any moment of the clip. The player draws that picture into a UI image.
// Install one with ServiceSlot<IVideoPlayback>::Install. Main thread.
#include <memory>
#include <string>

namespace Tidekit::Platform {

/// What an image shows at one moment of a clip.
struct VideoFrame {
  float r = 1, g = 1, b = 1, a = 1;
  std::string sprite = "rect";  ///< a sprite the renderer knows
  float fillAmount = 1;         ///< radial sweep of the sprite, 0..1
};

class IVideoSource {
 public:
  virtual ~IVideoSource() = default;
  [[nodiscard]] virtual double DurationSeconds() const = 0;
  /// `seconds` within [0, DurationSeconds()).
  [[nodiscard]] virtual VideoFrame FrameAt(double seconds) const = 0;
};

class IVideoPlayback {
 public:
  virtual ~IVideoPlayback() = default;
  /// Null when the clip cannot be played.
  [[nodiscard]] virtual std::shared_ptr<const IVideoSource> Open(const std::string& clipName) = 0;
};

}  // namespace Tidekit::Platform
