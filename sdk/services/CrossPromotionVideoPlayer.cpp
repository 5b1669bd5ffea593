/*
 * Steps through an opened clip and copies its current frame into a UI image. Play only stores the
 * source and the callback; the first Update shows the picture at time zero and then calls back,
 * and later ones advance the clock. Stop drops both, so a callback still waiting is never called.
 */
#include "sdk/services/CrossPromotionVideoPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::CrossPromotion {

bool CrossPromotionVideoPlayer::Play(const std::string& clipName, std::function<void()> started) {
  Stop();
  auto playback = Platform::ServiceSlot<Platform::IVideoPlayback>::Get();
  auto source = playback ? playback->Open(clipName) : nullptr;
  // A zero length is refused too, as the wrap in Update divides by it.
  if (!source || source->DurationSeconds() <= 0) {
    engine::Log::Warning("CrossPromotionVideoPlayer: cannot play the clip " + clipName);
    return false;
  }
  source_ = std::move(source);
  clip_ = clipName;
  started_ = std::move(started);
  time_ = 0;
  shownFirst_ = false;
  return true;
}

void CrossPromotionVideoPlayer::Stop() {
  source_.reset();
  started_ = nullptr;
  time_ = 0;
  shownFirst_ = false;
}

void CrossPromotionVideoPlayer::Update() {
  if (!source_) return;
  const double duration = source_->DurationSeconds();
  if (shownFirst_) {
    // A video runs in real time, whatever the game's time scale.
    time_ += engine::Time::unscaledDeltaTime();
    if (time_ >= duration) {
      if (!isLooping) {
        // Asks for the time just below the end, so the last picture stays on screen.
        Show(source_->FrameAt(std::nextafter(duration, 0.0)));
        Stop();
        return;
      }
      // Keeps the overshoot: with a 4 second clip, 4.1 becomes 0.1.
      time_ = std::fmod(time_, duration);
    }
  }
  Show(source_->FrameAt(time_));
  if (!shownFirst_) {
    shownFirst_ = true;
    // Moved out first, so the callback may itself call Play or Stop.
    auto started = std::move(started_);
    started_ = nullptr;
    if (started) started();
  }
}

void CrossPromotionVideoPlayer::Show(const Platform::VideoFrame& frame) {
  engine::Image* image = targetImage.get();
  if (!image) image = gameObject().GetComponent<engine::Image>();
  if (!image) return;
  image->color = {frame.r, frame.g, frame.b, frame.a};
  image->sprite = frame.sprite;
  image->fillMethod = frame.fillAmount < 1 ? engine::ImageFillMethod::Radial360 : engine::ImageFillMethod::None;
  image->fillAmount = frame.fillAmount;
}

}  // namespace Tidekit::CrossPromotion
