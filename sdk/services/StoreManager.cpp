/*
 * Builds and opens the store, legal and mail links, and decides whether the app must be updated.
 * The links all leave through OpenURL, which needs an installed URL opener. The update check runs
 * in steps: CheckMinAppVersion fetches the remote configuration, CompareWithRemoteMinimum compares
 * the two versions through IsOlderThan, and the result is a dialog or a log line.
 */
#include "sdk/services/StoreManager.h"

#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/core/ComponentExtensions.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/platform/IUrlOpener.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TopDialogsManager.h"

namespace Tidekit::Store {
namespace {

// Replaces the first "{0}" only; a pattern without one comes back unchanged.
std::string Format1(std::string pattern, const std::string& value) {
  const auto at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, value);
  return pattern;
}

// Empty without an engine, which leaves the links built from it without an id.
std::string AppIdentifier() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->application().identifier : std::string();
}

StoreManager& Manager() { return StoreManager::Instance(); }

}  // namespace

// --- Versions -----------------------------------------------------------------

std::optional<DottedVersion> DottedVersion::Parse(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  DottedVersion v;
  while (true) {
    const size_t dot = text.find('.');
    std::string_view piece = text.substr(0, dot);
    // Refuses "1..2" and "1.", whose last piece is empty. At most nine digits means at most
    // 999999999, which fits a 32-bit int, so the from_chars result needs no check.
    if (piece.empty() || piece.size() > 9) return std::nullopt;
    for (char c : piece)
      if (c < '0' || c > '9') return std::nullopt;
    int n = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), n);
    v.parts.push_back(n);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  // Two to four parts: "7" and "1.2.3.4.5" are both refused.
  if (v.parts.size() < 2 || v.parts.size() > 4) return std::nullopt;
  return v;
}

std::strong_ordering operator<=>(const DottedVersion& a, const DottedVersion& b) {
  // Parts compare as numbers, so 1.10 is newer than 1.9, and missing parts count as 0. Four is the
  // most Parse lets through.
  for (size_t i = 0; i < 4; ++i) {
    const int x = i < a.parts.size() ? a.parts[i] : 0;
    const int y = i < b.parts.size() ? b.parts[i] : 0;
    if (x != y) return x <=> y;
  }
  return std::strong_ordering::equal;
}

// The web build's libc++ 14 has no std::is_eq.
bool operator==(const DottedVersion& a, const DottedVersion& b) {
  // Goes through the ordering so that 1.2 equals 1.2.0; comparing the part lists directly would
  // tell them apart.
  return (a <=> b) == 0;  // NOLINT(modernize-use-nullptr): an ordering meets the literal 0, not a pointer
}

// An empty result means a version could not be read, which callers must keep apart from false.
// When neither reads, only the app's version is named in the log.
std::optional<bool> StoreManager::IsOlderThan(std::string_view appVersion, std::string_view minVersion) {
  auto app = DottedVersion::Parse(appVersion);
  auto min = DottedVersion::Parse(minVersion);
  if (!app || !min) {
    engine::Log::Error("CheckMinAppVersion: not a version number: \"" + std::string(!app ? appVersion : minVersion) +
                       "\"");
    return std::nullopt;
  }
  return *app < *min;
}

// --- Settings and links -------------------------------------------------------------

void from_json(const nlohmann::json& j, StoreManager& m) {
  m.appIconSprite = j.value("appIconSprite", m.appIconSprite);
  m.appStoreId = j.value("appStoreId", m.appStoreId);
  m.termsUrl = j.value("termsUrl", m.termsUrl);
  m.privacyPolicyUrl = j.value("privacyPolicyUrl", m.privacyPolicyUrl);
  m.emailAddressPattern = j.value("emailAddressPattern", m.emailAddressPattern);
}

void StoreManager::Init() { isInitialized = true; }

std::string StoreManager::TermsURL() { return Manager().termsUrl; }
std::string StoreManager::PrivacyPolicyURL() { return Manager().privacyPolicyUrl; }
std::string StoreManager::DefaultEmailAdress() { return Manager().emailAddressPattern; }

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the shift below within the table for non-ASCII text. A space (0x20)
  // becomes "%20", and a two-byte UTF-8 character becomes two such groups.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void StoreManager::OpenURL(const std::string& url) {
  // Raised before the opener runs, so it is already set when the player leaves for the link. The
  // IsLoaded test keeps a link from reaching for an ad manager that is not loaded.
  if (Ads::AdManager::IsLoaded()) Ads::AdManager::Instance().set_SkipsAppOpenAdsOnce(true);
  auto opener = Platform::ServiceSlot<Platform::IUrlOpener>::Get();
  if (!opener) {
    engine::Log::Warning("StoreManager.OpenURL: no URL opener is installed; not opened: " + url);
    return;
  }
  if (!opener->OpenURL(url)) engine::Log::Warning("StoreManager.OpenURL: could not open " + url);
}

void StoreManager::OpenTermsOfService() { OpenURL(TermsURL()); }
void StoreManager::OpenPrivacyPolicy() { OpenURL(PrivacyPolicyURL()); }
std::string StoreManager::StorePageURL() { return Format1("market://details?id={0}", AppIdentifier()); }
void StoreManager::OpenStorePage() { OpenURL(StorePageURL()); }
// Opens the same page as OpenStorePage; there is no separate review address.
void StoreManager::OpenReviewPage() { OpenURL(StorePageURL()); }
std::string StoreManager::GetEmailAdress() { return Format1(DefaultEmailAdress(), AppIdentifier()); }

std::string StoreManager::MailerURL(const std::string& subject, const std::string& body) {
  // Subject and body are encoded so that a "&" or a line break in them cannot end the field early.
  // The address goes in as configured.
  return "mailto:" + GetEmailAdress() + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void StoreManager::OpenMailer(const std::string& subject, const std::string& body) {
  OpenURL(MailerURL(subject, body));
}

void StoreManager::InstallDialogLinks() {
  // Each link is built when it is tapped, so settings that change after this call still take
  // effect.
  UI::TopDialogs::SetLinks({[] { OpenTermsOfService(); }, [] { OpenPrivacyPolicy(); }, [] { OpenStorePage(); }});
}

// --- Forced update ----------------------------------------------------------------

void StoreManager::CheckMinAppVersion() {
  auto start = [] {
    // Remote configuration answers on the main thread; the check goes on there.
    RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateFetched([](bool activated) {
      // The fetch answers later, so the manager is looked up again here instead of being captured.
      // Without activated values no check is made.
      if (!activated || !StoreManager::IsLoaded()) return;
      StoreManager::Instance().CompareWithRemoteMinimum();
    });
  };
  // With an engine the fetch starts on the next frame; without one it starts within this call.
  if (engine::Engine::CurrentOrNull()) {
    ComponentExtensions::DoOnNextFrame(*MainThreadActionContainer::Instance(), start);
  } else {
    start();
  }
}

void StoreManager::CompareWithRemoteMinimum() {
  const std::string current = engine::Application::Current().version;
  const std::string min = RemoteConfig::RemoteConfigManager::Instance().GetString(ForcedMinAppVersionKey, "");
  engine::Log::Info("CheckMinAppVersion: current: " + current + ", min: " + min);
  // An empty minimum, also the default when the key is missing, means no update is forced.
  if (min.empty()) return;
  const auto older = IsOlderThan(current, min);
  // An unreadable version counts as not older, so a mistyped remote value does not bring up the
  // dialog.
  if (!older || !*older) return;
  // Only a release build outside the editor shows the dialog; elsewhere the log line below tells
  // that a release build would.
  if (!Analytics::IsDebugBuild() && !Analytics::IsEditor()) {
    UI::TopDialogsManager::Instance().ShowUpdateDialog();
    return;
  }
  engine::Log::Info(std::string("Firebase RemoteConfig \"") + ForcedMinAppVersionKey +
                    "\" の値に従い、実機の Release ビルドではアプリ更新のダイアログが表示されます。");
}

}  // namespace Tidekit::Store
