#pragma once
// HeaderBiddingLocal: the desktop's header bidder. Answers each bid request
// on the local ad network's thread after a short delay, with a bid response
// or (at `errorRate`) an error.
#include <atomic>

#include "sdk/platform/IHeaderBiddingSdk.h"

namespace Tidekit::Desktop {

class LocalAdNetwork;

class HeaderBiddingLocal final : public Tidekit::Platform::IHeaderBiddingSdk {
 public:
  explicit HeaderBiddingLocal(LocalAdNetwork& network, double errorRate = 0)
      : network_(network), errorRate_(errorRate) {}
  void Initialize(const std::string& appId) override;
  void RequestBanner(int width, int height, const std::string& slotId, OnResponse onSuccess,
                     OnError onFailure) override;
  void RequestInterstitial(const std::string& slotId, OnResponse onSuccess, OnError onFailure) override;
  void RequestVideo(int width, int height, const std::string& slotId, OnResponse onSuccess, OnError onFailure) override;
  [[nodiscard]] int requests() const { return requests_; }

 private:
  void Answer(const std::string& what, const std::string& slotId, OnResponse onSuccess, OnError onFailure);
  LocalAdNetwork& network_;
  const double errorRate_;
  std::atomic<int> requests_{0};
};

}  // namespace Tidekit::Desktop
