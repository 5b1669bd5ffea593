#pragma once
// ConsentManager: the consent step of the app's start, before ads and
// analytics start, and the user's consent record ("consent" in the
// encrypted store). Two consents are kept: to the maker's own terms (asked
// in the maker's consent dialog) and the status of the consent-management
// platform (CMP) for advertising, collected by the AppLovin MAX SDK's own
// flow or by the User Messaging Platform. The ad manager refuses every ad
// until consent to the maker is recorded.
//
// Activate runs one of two flows and always finishes (also when an SDK or
// the platform fails; only the recorded consents differ):
//  - AppLovin flow (an ad manager with MAX and its consent flow): start the
//    ad mediation, which runs the SDK's consent flow; a successful start
//    counts as consent and gives the CMP status; a failed one asks the
//    maker's consent dialog unless consent is already recorded.
//  - Platform flow: refresh the platform's consent status (with the pre-CMP
//    dialog before its form when the user must decide), then ask the
//    maker's consent when the user has not consented yet and the dialog is
//    switched on or the device is in a privacy-sensitive region.
// Services answer on their threads; every continuation runs on the main
// thread. A settings object (assets/Settings/ConsentManager.json).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "sdk/consent/ConsentTypes.h"
#include "sdk/core/SettingsObject.h"
#include "sdk/services/Ternary.h"

namespace Tidekit::Consent {

class ConsentManager final : public SettingsObject<ConsentManager> {
 public:
  static constexpr std::string_view ClassName = "ConsentManager";
  static constexpr const char* ConsentKey = "consent";
  /// The CMP choice is asked again after this many months.
  static constexpr int MonthsToReconfirm = 13;

  enum class ActiveState { Idle = 0, Activating = 1, Activated = 2, Failed = 3 };

  /// The persisted record (JSON of these fields).
  struct ConsentData {
    Ternary IsSensitiveRegionForQuillon = Ternary::Undefined;
    Ternary ConsentToQuillon = Ternary::Undefined;
    int ConsentToConsentManagementPlatform = 0;  ///< a ConsentManagementPlatformStatus
    /// A serialised local date (see ToBinaryDate), decimal; empty when Undefined.
    std::string DateOfConsentToConsentManagementPlatformString;

    [[nodiscard]] ConsentManagementPlatformStatus GetConsentToConsentManagementPlatform() const {
      return static_cast<ConsentManagementPlatformStatus>(ConsentToConsentManagementPlatform);
    }
    /// Undefined clears the status and its date; another status, when it
    /// differs from the stored one, is stored with `now` as its date.
    void SetConsentToConsentManagementPlatform(ConsentManagementPlatformStatus status, engine::DateTime now,
                                               int utcOffsetSeconds);
    /// The stored date, or the minimum date when there is none.
    [[nodiscard]] engine::DateTime GetDateOfConsentToConsentManagementPlatform(int utcOffsetSeconds) const;
  };

  /// A local date as a 64-bit serialised date: 100-ns ticks since 0001-01-01
  /// of the UTC instant in the low 62 bits, the local kind in the top two.
  [[nodiscard]] static int64_t ToBinaryDate(engine::DateTime local, int utcOffsetSeconds);
  [[nodiscard]] static std::optional<engine::DateTime> FromBinaryDate(int64_t binary, int utcOffsetSeconds);
  /// The same calendar day `months` later (clamped to the month's last day).
  [[nodiscard]] static engine::DateTime AddMonths(engine::DateTime date, int months);
  /// 0001-01-01 00:00:00.
  static constexpr engine::DateTime kMinDate{-62135596800LL * 1000000};

  // Settings.
  bool shouldShowConsentDialog = true;

  ConsentManager();
  ~ConsentManager() override;

  /// Once: loads the record and connects the privacy answers to the ad
  /// manager, remote configuration and the app-events wrapper.
  void Init() override;
  /// The start's consent step; ignored unless Idle. `done` is called once,
  /// on the main thread, when the step finishes.
  void Activate(std::function<void()> done);
  [[nodiscard]] bool IsActivated() const { return state_ == ActiveState::Activated; }
  [[nodiscard]] ActiveState state() const { return state_; }

  [[nodiscard]] Ternary GetConsentedToQuillon();
  [[nodiscard]] ConsentManagementPlatformStatus GetConsentToConsentManagementPlatform();
  /// Computed once (GDPR region, or CCPA when that check is on) and kept in
  /// the record.
  bool IsSensitiveRegionForQuillon();
  [[nodiscard]] bool CanUpdateConsentManagementPlatformStatus();
  /// Lets the user review the CMP choice (a privacy-settings button). Only
  /// with a stored status of Obtained; `done(changed)` once, on the main thread.
  void UpdateConsentManagementPlatformStatus(std::function<void(bool)> done);
  /// The pre-tracking and tracking dialogs (not part of the Android start).
  void CheckAppTrackingTransparency(std::function<void()> done);
  [[nodiscard]] static AppTrackingTransparencyStatus GetAppTrackingTransparencyStatus();

  /// Forgets the record and the consent checkers' values.
  void Reset();
  void SaveData();
  /// The record (loaded when absent).
  const ConsentData& data();

  /// Whether the flow with the mediation SDK's own consent is used.
  [[nodiscard]] static bool UsesApplovinConsentFlow();

  friend void from_json(const nlohmann::json& j, ConsentManager& m);

 private:
  ConsentData& Data();
  void LoadData();
  void SetCmpStatus(ConsentManagementPlatformStatus status);
  void ConsentToQuillon();
  void RunApplovinFlow();
  void RunPlatformFlow();
  /// How one refresh of the consent platform's status goes.
  struct PlatformRefresh {
    /// A Required answer shows the pre-CMP dialog before the form.
    bool showsPreDialog;
    /// An Obtained answer is stored. The start keeps its record as it is
    /// (the status it stored changes only through the form or a
    /// NotRequired answer); the review began by forgetting the choice, so
    /// there the platform's answer is the choice.
    bool storesObtained;
    /// Every answer first hides the top dialogs (the review's indicator).
    bool hidesDialogs;
  };
  static constexpr PlatformRefresh kStartRefresh{true, false, false};
  static constexpr PlatformRefresh kReviewRefresh{false, true, true};
  /// Asks the platform to update its consent information and acts on the
  /// status it then reports; `done(ok)` once, on the main thread.
  void RefreshPlatformStatus(PlatformRefresh how, std::function<void(bool)> done);
  void OnPlatformStatus(PlatformRefresh how, std::function<void(bool)> done);
  void ShowPlatformForm(std::function<void(bool)> done);
  void CheckQuillonConsent(std::function<void()> done);
  void ReviewWithApplovin(std::function<void(bool)> done);
  void ReviewWithPlatform(std::function<void(bool)> done);
  void Finish();
  [[nodiscard]] engine::DateTime Now() const;
  [[nodiscard]] int UtcOffset() const;

  std::optional<ConsentData> data_;
  ActiveState state_ = ActiveState::Idle;
  std::function<void()> done_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

void to_json(nlohmann::json& j, const ConsentManager::ConsentData& d);
void from_json(const nlohmann::json& j, ConsentManager::ConsentData& d);

}  // namespace Tidekit::Consent
