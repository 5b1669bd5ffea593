#pragma once
// IHeaderBiddingSdk: the Amazon Publisher Services bidder asked for a bid
// before the first load of each ad type. It answers on its own thread with a
// bid response or an error; both are handed on to MAX as local extra values.
#include <functional>
#include <string>

namespace Tidekit::Platform {

class IHeaderBiddingSdk {
 public:
  using OnResponse = std::function<void(const std::string& bidResponse)>;
  using OnError = std::function<void(const std::string& error)>;

  virtual ~IHeaderBiddingSdk() = default;
  virtual void Initialize(const std::string& appId) = 0;
  /// Every request is for the MAX network.
  virtual void RequestBanner(int width, int height, const std::string& slotId, OnResponse onSuccess,
                             OnError onFailure) = 0;
  virtual void RequestInterstitial(const std::string& slotId, OnResponse onSuccess, OnError onFailure) = 0;
  virtual void RequestVideo(int width, int height, const std::string& slotId, OnResponse onSuccess,
                            OnError onFailure) = 0;
};

}  // namespace Tidekit::Platform
