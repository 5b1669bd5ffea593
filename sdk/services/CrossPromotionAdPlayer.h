#pragma once
// CrossPromotionAdPlayer: the button that promotes another app of the
// publisher: its looping video, its title, and a tap that opens its store
// link with tracking parameters. When the video starts playing the
// impression is sent (an HTTP GET to the impression link) with an analytics
// event; a tap sends a click event. The apps come from
// CrossPromotionAdManager, one after another. Main thread.
//
// Layout it expects under its object (each found on first use when not set):
//   SafeArea/CrossPromotionAdButton                       the Button
//   SafeArea/CrossPromotionAdButton/Middle/CrossPromotionAd  the video player
//   SafeArea/CrossPromotionAdButton/Bottom/TitleLabel      the title Text
// and a CanvasGroup on its own object for showing and hiding.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Tidekit::CrossPromotion {

class CrossPromotionVideoPlayer;
struct CrossPromotionAdSetting;

class CrossPromotionAdPlayer final : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> crossPromotionAdButton;
  engine::Ref<CrossPromotionVideoPlayer> uiVideoPlayer;
  engine::Ref<engine::Text> adTitle;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool playOnStart = true;

  void Start() override;
  /// Visible, interactive and blocking input (and the object active).
  void Show();
  void Hide();
  /// Shows the next promoted app; none: a warning and the player hidden.
  void Play();

  /// Builds the player's layout under `parent` (a button with a video image
  /// and a title), for scenes made in code.
  static CrossPromotionAdPlayer& Build(engine::Transform* parent, bool playOnStart = true);

 private:
  void FindParts();
  static void SendImpression(const CrossPromotionAdSetting& setting);
  static void OnClick(const CrossPromotionAdSetting& setting);
};

}  // namespace Tidekit::CrossPromotion
