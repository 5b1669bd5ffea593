#pragma once
// ITrackingStatus: the platform's advertising facts — its tracking
// authorisation status text ("Authorized", "Denied", "Restricted",
// "NotDetermined"; "Undefined" on Android) and the advertising identifier.
#include <functional>
#include <string>

namespace Tidekit::Platform {

class ITrackingStatus {
 public:
  using OnAdvertisingId = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
  virtual ~ITrackingStatus() = default;
  [[nodiscard]] virtual std::string GetTrackingAuthorizationStatus() const = 0;
  /// Answers later, on any thread.
  virtual void RequestAdvertisingIdentifier(OnAdvertisingId done) = 0;
};

}  // namespace Tidekit::Platform
