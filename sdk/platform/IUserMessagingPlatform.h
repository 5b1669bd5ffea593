#pragma once
// IUserMessagingPlatform: the consent-management platform the consent
// manager asks when the mediation SDK does not run its own consent flow. It
// keeps the user's choice itself (and writes the IAB values into the plain
// preferences); the SDK asks it to refresh what it knows, reads the status,
// and has it show its form when the user must decide.
//
// Requests are made on the main thread (the form is drawn there); answers
// may come on any thread, once each.
#include <functional>
#include <optional>
#include <string>

namespace Tidekit::Platform {

/// The platform's consent status values.
enum class UmpConsentStatus : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

class IUserMessagingPlatform {
 public:
  /// An error text, or nothing on success.
  using Done = std::function<void(std::optional<std::string> error)>;
  virtual ~IUserMessagingPlatform() = default;

  /// Refreshes the consent information (whether the user must be asked).
  virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done done) = 0;
  /// A UmpConsentStatus value (other values may come from newer platforms).
  [[nodiscard]] virtual int GetConsentStatus() const = 0;
  /// Loads the form and shows it when the status is Required; `done` when it
  /// has closed (at once when no form was needed).
  virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
  /// Forgets the user's choice.
  virtual void Reset() = 0;
};

}  // namespace Tidekit::Platform
