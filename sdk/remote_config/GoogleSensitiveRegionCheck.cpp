/*
 * Upper-cases a supplied region code before comparing it, so "cn" matches as well as "CN".
 */
#include "sdk/remote_config/GoogleSensitiveRegionCheck.h"

#include <cctype>

namespace Tidekit::RemoteConfig {

bool RegionCodeGoogleSensitiveCheck::IsSensitiveToGoogle() const {
  if (!regionCode_) return false;
  std::string code = regionCode_();
  // toupper requires an unsigned char value; a negative char would be undefined behaviour.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code == "CN";
}

}  // namespace Tidekit::RemoteConfig
