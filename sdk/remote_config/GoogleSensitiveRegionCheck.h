#pragma once
// Whether the device is in a region where the Google services behind remote
// configuration must not be asked. The consent module supplies the full
// answer; until it does, the region code is compared with the regions
// sensitive to Google ("CN").
#include <functional>
#include <memory>
#include <string>

namespace Tidekit::RemoteConfig {

class IGoogleSensitiveRegionCheck {
 public:
  virtual ~IGoogleSensitiveRegionCheck() = default;
  [[nodiscard]] virtual bool IsSensitiveToGoogle() const = 0;
};

/// Compares the device's two-letter region code (upper case) with "CN". An
/// unknown region (no source, or an empty code) is not sensitive.
class RegionCodeGoogleSensitiveCheck final : public IGoogleSensitiveRegionCheck {
 public:
  explicit RegionCodeGoogleSensitiveCheck(std::function<std::string()> regionCode = {})
      : regionCode_(std::move(regionCode)) {}
  [[nodiscard]] bool IsSensitiveToGoogle() const override;

 private:
  std::function<std::string()> regionCode_;
};

}  // namespace Tidekit::RemoteConfig
