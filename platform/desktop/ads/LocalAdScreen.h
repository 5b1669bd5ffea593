#pragma once
// LocalAdScreen: what the player sees of the local ad network in a window.
// While a full-screen ad (interstitial, rewarded, app-open) is up, a panel
// covers the game: the ad's network and format, a procedural animation, a
// countdown with its bar, for a rewarded ad the reward line, and a close
// button once the ad may be closed (an interstitial or app-open ad after
// kCloseAfterSeconds, a rewarded ad once the network granted its reward,
// which it does after its rewardAfterSeconds). A loaded banner is a strip
// at its position. The development build's dummy ads screen draws itself
// (it is a UI object of the scene); this screen only takes the window's
// taps for it while it shows.
//
// The window's pointer comes here while Covering(): a tap, pressed and
// released on the close button, closes the ad; nothing reaches the game.
// The panel is made of UI objects kept across scene loads, so the renderer
// draws it above every game screen, and its close button (a Button named
// "CloseButton" under the root "LocalAdScreen") answers a tap that comes
// through the engine's input too, as the autoplay bot's do.
//
// The services are looked up in the SDK's ad registry on use: without the
// local ad network (tests with doubles, the demo scene) it shows nothing.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "platform/desktop/window/PointerRouter.h"

namespace engine {
class Engine;
class GameObject;
class Text;
class Image;
class RectTransform;
}  // namespace engine

namespace Tidekit::Ads {
class DummyAds;
}

namespace Tidekit::Desktop {
class LocalAdNetwork;
class AppOpenAdLocal;
}  // namespace Tidekit::Desktop

namespace platform::desktop {

class LocalAdScreen final : public PointerCover {
 public:
  static constexpr const char* RootName = "LocalAdScreen";
  static constexpr const char* BannerName = "LocalAdBanner";
  /// An interstitial or app-open ad may be closed after this long.
  static constexpr double kCloseAfterSeconds = 3;

  /// What the screen shows, in words (tests read it; so could a screen reader).
  struct View {
    bool fullScreen = false;
    std::string network;             ///< "LocalAdNetwork"
    std::string format;              ///< "Interstitial", "Rewarded", "App-open"
    std::string countdown;           ///< "Close in 3", "Reward in 5", empty once closable
    std::string reward;              ///< rewarded only: what watching to the end earns, or that it was earned
    bool closable = false;           ///< the close button is up
    engine::Vector2 closeCentre{0};  ///< screen pixels, when closable
    bool banner = false;             ///< a banner strip is drawn
    bool dummy = false;              ///< the dummy ads screen is up
  };

  explicit LocalAdScreen(engine::Engine& engine);
  ~LocalAdScreen() override;
  LocalAdScreen(const LocalAdScreen&) = delete;
  LocalAdScreen& operator=(const LocalAdScreen&) = delete;

  // PointerCover: game screen pixels.
  [[nodiscard]] bool Covering() const override;
  void PointerDown(engine::Vector2 point) override;
  void PointerUp(engine::Vector2 point) override;

  /// The phone's back key: closes the full-screen ad when it may be closed.
  void Back();
  /// Brings the panel up to date now (it also does so every frame).
  void Refresh();
  [[nodiscard]] View view() const { return view_; }

 private:
  struct Facts;
  struct Widgets;

  [[nodiscard]] Facts Read() const;
  void CloseFullScreenAd();
  void BuildPanel();
  void BuildBanner();
  void Animate(double seconds);
  [[nodiscard]] Tidekit::Ads::DummyAds* Dummy() const;
  [[nodiscard]] bool OnClose(engine::Vector2 point) const;

  engine::Engine& engine_;
  int frameHook_ = 0;
  std::unique_ptr<Widgets> widgets_;
  View view_;
  /// The app-open SDK tells no start time: when it was first seen up.
  double appOpenSince_ = -1;
  bool pressedOnClose_ = false;
  mutable engine::Ref<Tidekit::Ads::DummyAds> dummy_;
  mutable int dummyLookFrame_ = -1000;
};

}  // namespace platform::desktop
