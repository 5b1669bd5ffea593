#pragma once
// Consent checkers: per ad SDK, whether privacy rules apply to the user
// (sensitivity) and whether the user consented, remembered in the plain
// preferences. One instance per checker class, made on first use.
//
// ShouldShowIndicator tells whether the consent question is still open:
// sensitivity not known yet, or sensitive and consent denied or unknown.
#include <functional>
#include <string_view>

#include "sdk/services/Ternary.h"

namespace Tidekit::Consent {

class ConsentChecker {
 public:
  enum class Status { Insensitive = 0, Consented = 1, Denied = 2, Unknown = 3, Failed = 4 };

  virtual ~ConsentChecker() = default;
  [[nodiscard]] virtual Ternary GetSensitivity() const { return Ternary::False; }
  [[nodiscard]] virtual Status GetConsent() const { return Status::Unknown; }
  virtual void SetConsentedAll() {}
  virtual void Reset() {}
  /// Learns the sensitivity (for checkers that must ask their SDK) and calls
  /// `inited` once; the base has nothing to learn. By value: a checker that
  /// asks its SDK keeps `inited` until the answer.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void Init(float timeoutSeconds, std::function<void(bool)> inited) {
    if (inited) inited(true);
  }

  [[nodiscard]] bool ShouldShowIndicator() const;
  [[nodiscard]] bool IsDecided() const { return !ShouldShowIndicator(); }
};

/// AppLovin MAX: "ApplovinConsent" (a Status, missing Unknown) and
/// "ApplovinSensitivity" (a Ternary, missing undetermined).
class ApplovinConsentChecker final : public ConsentChecker {
 public:
  static constexpr const char* ConsentKey = "ApplovinConsent";
  static constexpr const char* SensitivityKey = "ApplovinSensitivity";
  static ApplovinConsentChecker& Instance();

  [[nodiscard]] Ternary GetSensitivity() const override;
  [[nodiscard]] Status GetConsent() const override;
  /// Tells the SDK the user consented and does not opt out of the sale of
  /// data, and remembers it.
  void SetConsentedAll() override;
  void Reset() override;
  /// Starts the ad mediation through the ad manager; when the SDK reports,
  /// records whether its consent rules apply (1) or not (-1) and calls
  /// `inited(success)`. Without a report within `timeoutSeconds` of real
  /// time, `inited(false)`. Either way `inited` is called once.
  void Init(float timeoutSeconds, std::function<void(bool)> inited) override;
};

/// ironSource: "IronsourceConsent" (a Status, missing Unknown); never sensitive.
class IronsourceConsentChecker final : public ConsentChecker {
 public:
  static constexpr const char* ConsentKey = "IronsourceConsent";
  static IronsourceConsentChecker& Instance();

  [[nodiscard]] Status GetConsent() const override;
  void SetConsentedAll() override;
  void Reset() override;
};

/// MoPub: keeps the base behaviour and stores nothing.
class MopubConsentChecker final : public ConsentChecker {
 public:
  static constexpr const char* SensitivityKey = "MopubSensitivity";
  static constexpr const char* ConsentKey = "MopubConsent";
  static MopubConsentChecker& Instance();
};

}  // namespace Tidekit::Consent
