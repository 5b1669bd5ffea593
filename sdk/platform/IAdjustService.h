#pragma once
// The attribution service (Adjust) as the SDK's attribution wrapper calls it.
// Answers (device id, attribution, conversion update) arrive later, on the
// service's own thread.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tidekit::Platform {

struct AdjustAttribution {
  std::string trackerName;
  std::string network;
  std::string campaign;
  std::string adgroup;
  std::string creative;
  std::optional<double> costAmount;  ///< cost of the install, when known
  std::string costCurrency;
  std::string costType;
};

struct AdjustConfig {
  enum class Environment { Sandbox, Production };
  enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
  std::string appToken;
  Environment environment = Environment::Sandbox;
  LogLevel logLevel = LogLevel::Info;
  bool sendInBackground = false;
  bool needsCost = false;
  bool launchDeferredDeeplink = false;
  /// Called on the service's thread whenever the attribution changes.
  std::function<void(const AdjustAttribution&)> attributionChanged;
};

using AdjustParameters = std::vector<std::pair<std::string, std::string>>;

struct AdjustEvent {
  std::string token;
  AdjustParameters callbackParameters;
  AdjustParameters partnerParameters;
};

struct AdjustAdRevenue {
  std::string source;  ///< "applovin_max_sdk", "ironsource_sdk", "admob_sdk"
  double revenue = 0;
  std::string currency;
  std::string network;    ///< AdRevenueNetwork
  std::string unit;       ///< AdRevenueUnit
  std::string placement;  ///< AdRevenuePlacement
};

class IAdjustService {
 public:
  virtual ~IAdjustService() = default;
  virtual void Start(const AdjustConfig& config) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void TrackMeasurementConsent(bool granted) = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void TrackEvent(const AdjustEvent& event) = 0;
  virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
  /// The device id, once the service has one.
  virtual void GetAdid(std::function<void(std::string adid)> done) = 0;
  virtual void GetAttribution(std::function<void(const AdjustAttribution&)> done) = 0;
  /// Store install-attribution conversion value; `done` gets an error text,
  /// empty on success.
  virtual void UpdateConversionValue(int value, const std::string& coarseValue, bool lockWindow,
                                     std::function<void(std::string error)> done) = 0;
};

}  // namespace Tidekit::Platform
