#pragma once
// CrossPromotionVideoPlayer: plays a clip into a UI image, looping, and
// says when playback starts (the first picture is on screen). The pictures
// come from the platform's video playback service; a clip it cannot open
// is a warning and nothing plays. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/platform/IVideoPlayback.h"

namespace engine {
class Image;
}

namespace Tidekit::CrossPromotion {

class CrossPromotionVideoPlayer final : public engine::Behaviour {
 public:
  /// Where the pictures go; the object's own Image when not set.
  engine::Ref<engine::Image> targetImage;
  bool isLooping = true;

  /// Starts `clipName` from its beginning; `started` is called once, on the
  /// frame the first picture is shown. False when the clip cannot be played.
  bool Play(const std::string& clipName, std::function<void()> started);
  void Stop();
  [[nodiscard]] bool isPlaying() const { return source_ != nullptr; }
  [[nodiscard]] const std::string& clip() const { return clip_; }
  /// Seconds into the clip.
  [[nodiscard]] double time() const { return time_; }

  void Update() override;

 private:
  void Show(const Platform::VideoFrame& frame);
  std::shared_ptr<const Platform::IVideoSource> source_;
  std::string clip_;
  std::function<void()> started_;
  double time_ = 0;
  bool shownFirst_ = false;
};

}  // namespace Tidekit::CrossPromotion
