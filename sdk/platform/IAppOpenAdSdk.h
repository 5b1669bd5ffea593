#pragma once
// IAppOpenAdSdk: the Google Mobile Ads app-open ad. A load answers, on any
// thread, with a loaded ad object or an error text; the ad object then
// reports its full-screen life through its callbacks, also on any thread.
// An ad invokes a copy of its callback, so a callback may replace or clear
// the ad's callbacks while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tidekit::Platform {

struct AppOpenAdCallbacks {
  std::function<void()> onOpened;
  std::function<void()> onClicked;
  /// Paid value in micros of the currency, with the precision type's name.
  std::function<void(int64_t valueMicros, const std::string& currencyCode, const std::string& precision)> onPaid;
  std::function<void()> onClosed;
  std::function<void(const std::string& error)> onFailedToShow;
};

class IAppOpenAd {
 public:
  virtual ~IAppOpenAd() = default;
  /// Replaces the callbacks; empty callbacks unsubscribe.
  virtual void SetCallbacks(AppOpenAdCallbacks callbacks) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  /// The loaded adapter's response facts.
  [[nodiscard]] virtual std::string AdSourceName() const = 0;
  [[nodiscard]] virtual std::string AdSourceInstanceName() const = 0;
};

class IAppOpenAdSdk {
 public:
  using LoadDone = std::function<void(std::shared_ptr<IAppOpenAd> ad, std::optional<std::string> error)>;
  virtual ~IAppOpenAdSdk() = default;
  /// Loads with an empty ad request.
  virtual void Load(const std::string& adUnitId, LoadDone done) = 0;
};

}  // namespace Tidekit::Platform
