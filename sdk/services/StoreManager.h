#pragma once
// StoreManager: the application's outside pages (terms of service, privacy
// policy, its store page, the feedback mail) and the forced-update check
// run at start against the remote value "forced_min_app_version". A
// settings object (Settings/StoreManager). Main thread.
//
//   StoreManager::Instance().OpenReviewPage();   // market://details?id=<app id>
//   StoreManager::OpenMailer("Velmora(1.4.0) Feedback", "Please tell us ...");
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"

namespace Tidekit::Store {

/// A dotted version number of two to four whole parts ("1.2", "1.2.0.7").
/// Compared part by part; a missing part counts as 0, so "1.2" and "1.2.0"
/// are the same version.
struct DottedVersion {
  std::vector<int> parts;
  /// Nothing when the text is not such a version (surrounding spaces are allowed).
  [[nodiscard]] static std::optional<DottedVersion> Parse(std::string_view text);
  friend bool operator==(const DottedVersion& a, const DottedVersion& b);
  friend std::strong_ordering operator<=>(const DottedVersion& a, const DottedVersion& b);
};

class StoreManager final : public SettingsObject<StoreManager> {
 public:
  static constexpr std::string_view ClassName = "StoreManager";
  static constexpr const char* ForcedMinAppVersionKey = "forced_min_app_version";

  // Settings.
  /// The application's icon, a sprite the renderer knows.
  std::string appIconSprite = "app_icon";
  int appStoreId = 0;
  std::string termsUrl = "https://www.velmora-games.example/terms";
  std::string privacyPolicyUrl = "https://www.velmora-games.example/privacy";
  /// The feedback address; "{0}" becomes the application identifier.
  std::string emailAddressPattern = "support+{0}@velmora-games.example";

  void Init() override;

  [[nodiscard]] const std::string& GetAppIconSprite() const { return appIconSprite; }
  [[nodiscard]] static std::string TermsURL();
  [[nodiscard]] static std::string PrivacyPolicyURL();
  [[nodiscard]] static std::string DefaultEmailAdress();

  /// Next frame: fetch and activate the remote configuration, then compare
  /// the application's version with "forced_min_app_version". An older
  /// application gets the update dialog in a release build on a device;
  /// elsewhere the check only says so in the log.
  void CheckMinAppVersion();
  /// The comparison itself: whether `appVersion` is older than `minVersion`.
  /// Nothing (and an error in the log) when either is not a version.
  [[nodiscard]] static std::optional<bool> IsOlderThan(std::string_view appVersion, std::string_view minVersion);

  static void OpenTermsOfService();
  static void OpenPrivacyPolicy();
  /// "market://details?id=<application identifier>".
  static void OpenStorePage();
  static void OpenReviewPage();
  [[nodiscard]] static std::string StorePageURL();
  [[nodiscard]] static std::string GetEmailAdress();
  /// "mailto:<address>?subject=<subject>&body=<body>", subject and body
  /// percent-encoded so that any text arrives whole.
  static void OpenMailer(const std::string& subject, const std::string& body);
  [[nodiscard]] static std::string MailerURL(const std::string& subject, const std::string& body);

  /// Hands the page openers to the dialog layer (its links and update button).
  static void InstallDialogLinks();

  friend void from_json(const nlohmann::json& j, StoreManager& m);

 private:
  /// Returning from the page shows no app-open ad; then the platform opens it.
  static void OpenURL(const std::string& url);
  void CompareWithRemoteMinimum();
};

/// "%XX" for every byte but the unreserved ones (letters, digits, "-._~").
[[nodiscard]] std::string PercentEncode(std::string_view text);

}  // namespace Tidekit::Store
