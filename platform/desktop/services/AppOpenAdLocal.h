#pragma once
// AppOpenAdLocal: the desktop's app-open ad SDK, served by the local ad
// network: loads after the network's delay on its thread, fills at its
// rate, and shows on the network's ad screen (closed with CloseAppOpenAd).
#include <memory>
#include <mutex>

#include "sdk/platform/IAppOpenAdSdk.h"

namespace Tidekit::Desktop {

class LocalAdNetwork;

class AppOpenAdLocal final : public Tidekit::Platform::IAppOpenAdSdk,
                             public std::enable_shared_from_this<AppOpenAdLocal> {
 public:
  explicit AppOpenAdLocal(LocalAdNetwork& network) : network_(network) {}
  void Load(const std::string& adUnitId, LoadDone done) override;
  /// The player closes the app-open ad on screen; false when none shows.
  bool CloseAppOpenAd();
  [[nodiscard]] bool IsShowing() const;

 private:
  class Ad;
  LocalAdNetwork& network_;
  mutable std::mutex mutex_;
  std::weak_ptr<Ad> showing_;
};

}  // namespace Tidekit::Desktop
