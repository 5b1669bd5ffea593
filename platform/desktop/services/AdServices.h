#pragma once
// The desktop's ad services: the local ad network (as the MAX SDK), its
// header bidder and app-open ad SDK, and the platform's tracking facts.
// InstallLocalAdServices plugs them into the SDK and settles the network
// before each frame, so a headless run replays exactly (or, with
// FrameSettle::Poll, only collects what is done, never waiting); the
// returned object unplugs them when it goes (before the engine).
#include <memory>

#include "platform/desktop/services/FrameSettle.h"
#include "platform/desktop/services/LocalAdNetwork.h"

namespace engine {
class Engine;
}

namespace Tidekit::Desktop {

class AppOpenAdLocal;
class HeaderBiddingLocal;

class LocalAdServices {
 public:
  LocalAdServices(engine::Engine& engine, LocalAdNetworkSettings settings, FrameSettle settle = FrameSettle::Wait);
  ~LocalAdServices();
  LocalAdServices(const LocalAdServices&) = delete;
  LocalAdServices& operator=(const LocalAdServices&) = delete;

  [[nodiscard]] LocalAdNetwork& network() { return *network_; }
  [[nodiscard]] AppOpenAdLocal& appOpen() { return *appOpen_; }
  [[nodiscard]] HeaderBiddingLocal& bidding() { return *bidding_; }
  /// The player closes whatever full-screen ad is on screen.
  void CloseAnyAd();

 private:
  engine::Engine& engine_;
  std::shared_ptr<LocalAdNetwork> network_;
  std::shared_ptr<AppOpenAdLocal> appOpen_;
  std::shared_ptr<HeaderBiddingLocal> bidding_;
  int frameHook_ = 0;
};

/// Plugs the local ad services into the SDK for `engine`.
[[nodiscard]] std::unique_ptr<LocalAdServices> InstallLocalAdServices(engine::Engine& engine,
                                                                      LocalAdNetworkSettings settings,
                                                                      FrameSettle settle = FrameSettle::Wait);

}  // namespace Tidekit::Desktop
