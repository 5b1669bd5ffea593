/*
 * Turns what a consent platform stored in the preferences into answers per ad network.
 * IsConsentedWithACString first requires that GDPR applies, then splits the additional-consent
 * string into ids and searches them for each network's id. Preferences are read again on each
 * call, so a changed choice shows at once. Tracking status takes a separate path, from the
 * registered service's text to the enum.
 */
#include "sdk/consent/UserPrivacy.h"

#include <algorithm>

#include "engine/app/PlayerPrefs.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/ITrackingStatus.h"

namespace Tidekit::Consent {

AppTrackingTransparencyStatus ParseAppTrackingTransparencyStatus(std::string_view text) {
  // Matching is exact, so "authorized" in lower case ends as Undefined.
  if (text == "Authorized") return AppTrackingTransparencyStatus::Authorized;
  if (text == "Denied") return AppTrackingTransparencyStatus::Denied;
  if (text == "Restricted") return AppTrackingTransparencyStatus::Restricted;
  if (text == "NotDetermined") return AppTrackingTransparencyStatus::NotDetermined;
  return AppTrackingTransparencyStatus::Undefined;
}

const std::map<AdNetwork, int>& UserPrivacy::ACStringIDs() {
  static const std::map<AdNetwork, int> ids = {{AdNetwork::AppLovin, 1301},
                                               {AdNetwork::Facebook, 89},
                                               {AdNetwork::ironSource, 2878},
                                               {AdNetwork::LINE, 3214},
                                               {AdNetwork::UnityAds, 3234}};
  return ids;
}

std::string UserPrivacy::TCString() { return engine::PlayerPrefs::Current().GetString(TCStringKey, ""); }
std::string UserPrivacy::ACString() { return engine::PlayerPrefs::Current().GetString(ACStringKey, ""); }

Ternary UserPrivacy::GdprApplies() {
  switch (engine::PlayerPrefs::Current().GetInt(GdprAppliesKey, -1)) {
    case 1: return Ternary::True;
    case 0: return Ternary::False;
    default: return Ternary::Undefined;
  }
}

std::vector<std::string> UserPrivacy::ConsentedProviderIds(const std::string& acString) {
  // Version prefix ("1~", "2~"), then the consented ids; version 2 adds
  // "~dv." and the ids that were only disclosed.
  const size_t start = acString.find('~');
  if (start == std::string::npos) return {};
  // In "2~89.1301~dv.33" the tildes stand at 1 and 9, so the seven characters between them,
  // "89.1301", are the list. Without a second tilde the list runs to the end.
  const size_t end = acString.find('~', start + 1);
  const std::string list = acString.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  std::vector<std::string> ids;
  size_t from = 0;
  // The last id has no dot after it: dot becomes the list's size, and from then moves past it and
  // ends the loop. Empty pieces are skipped, so "89..1301" still gives two ids.
  while (from <= list.size()) {
    size_t dot = list.find('.', from);
    if (dot == std::string::npos) dot = list.size();
    if (dot > from) ids.push_back(list.substr(from, dot - from));
    from = dot + 1;
  }
  return ids;
}

std::vector<Ternary> UserPrivacy::IsConsentedWithACString(const std::vector<AdNetwork>& networks) {
  std::vector<Ternary> result(networks.size(), Ternary::Undefined);
  if (GdprApplies() != Ternary::True) return result;
  // When GDPR applies but no AC string is stored, this list is empty and networks with an id get
  // False, not Undefined.
  const std::vector<std::string> consented = ConsentedProviderIds(ACString());
  for (size_t i = 0; i < networks.size(); ++i) {
    auto it = ACStringIDs().find(networks[i]);
    if (it == ACStringIDs().end()) continue;
    // Whole ids are compared as text, so 89 is not found in "890".
    const std::string id = std::to_string(it->second);
    result[i] = ToTernary(std::find(consented.begin(), consented.end(), id) != consented.end());
  }
  return result;
}

AppTrackingTransparencyStatus UserPrivacy::GetAppTrackingTransparencyStatus() {
  auto tracking = Platform::AdSdkRegistry::TrackingStatus();
  return ParseAppTrackingTransparencyStatus(tracking ? tracking->GetTrackingAuthorizationStatus() : "Undefined");
}

}  // namespace Tidekit::Consent
