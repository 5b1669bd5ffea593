// Region and time-zone tests, on the installed device's facts.
#include "sdk/consent/SensitiveResion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/services/DeviceProfile.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"

namespace {

using Tidekit::Consent::SensitiveResion;

TEST(SensitiveRegionTest, RegionAndTimeZoneDecideWhichRulesApply) {
  // The four flags are the expected answers. CCPA needs three things together: region US, a
  // Pacific time zone and the switch. New York fails on the zone, and region CA fails although its
  // zone is Los Angeles.
  struct Case {
    const char* region;
    const char* timeZone;
    bool ccpaSwitch;
    bool gdpr, ccpa, google, japan;
  };
  const std::vector<Case> cases = {
      {"CH", "Europe/Zurich", false, true, false, false, false},
      {"GB", "Europe/London", false, true, false, false, false},
      {"fr", "Europe/Paris", false, true, false, false, false},  // lower case from the device
      {"GI", "Europe/Gibraltar", false, true, false, false, false},
      {"US", "America/Los_Angeles", false, false, false, false, false},  // the switch is off
      {"US", "America/Los_Angeles", true, false, true, false, false},
      {"US", "US/Pacific", true, false, true, false, false},
      {"US", "America/New_York", true, false, false, false, false},
      {"CA", "America/Los_Angeles", true, false, false, false, false},
      {"CN", "Asia/Shanghai", false, false, false, true, false},
      {"JP", "Asia/Tokyo", false, false, false, false, true},
      {"", "", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + c.timeZone + (c.ccpaSwitch ? " ccpa on" : ""));
    // A new host for each row gives the switch a fresh start. The device and the switch must
    // therefore be set after this line.
    Tidekit::testing::SdkTestHost sdk;
    platform::DeviceProfile profile;
    profile.region = c.region;
    profile.timeZone = c.timeZone;
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
        std::make_shared<platform::ProfileDevice>(profile));
    SensitiveResion::SetSensitiveToCCPA(c.ccpaSwitch);
    EXPECT_EQ(SensitiveResion::IsInGDPR(), c.gdpr);
    EXPECT_EQ(SensitiveResion::IsInCCPA(), c.ccpa);
    // Privacy covers GDPR and CCPA only, so the row for CN is sensitive to Google but not to
    // privacy.
    EXPECT_EQ(SensitiveResion::IsSensitiveToPrivacy(), c.gdpr || c.ccpa);
    EXPECT_EQ(SensitiveResion::IsSensitiveToGoogle(), c.google);
    EXPECT_EQ(SensitiveResion::IsInJapan(), c.japan);
  }
  // Removes the last row's device, so that later tests do not read its region.
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
}

TEST(SensitiveRegionTest, WithoutADeviceNothingIsSensitiveAndTheSwitchResetsPerRun) {
  {
    Tidekit::testing::SdkTestHost sdk;
    // The switch alone is not enough: with no device the region is empty, so no privacy rule
    // applies.
    SensitiveResion::SetSensitiveToCCPA(true);
    EXPECT_FALSE(SensitiveResion::IsSensitiveToPrivacy());
    EXPECT_EQ(SensitiveResion::GetRegion(), "");
  }
  // The first host ended with the block above, so this one begins a new run in which the switch is
  // off again.
  Tidekit::testing::SdkTestHost next;
  EXPECT_FALSE(SensitiveResion::IsSensitiveToCCPA());
}

}  // namespace
