/*
 * Checks the helpers that answer questions about the platform and the screen: operating system
 * version, installer, screen format, size in inches and the largest centred safe rectangle. The
 * platform answers come from a device profile installed in the service slot, the screen answers
 * from the engine's screen state. Tests therefore change those two sources first and then call the
 * static helpers, which read the current values each time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/PlatformUtility.h"
#include "sdk/services/ScreenUtility.h"

namespace {

using namespace Tidekit;
using engine::RuntimePlatform;

class DeviceSlotTest : public ::testing::Test {
 protected:
  // Takes the profile by value, so a test can change its own copy and install it again. The device
  // member keeps the installed object reachable for checks on its state.
  void Use(platform::DeviceProfile profile) {
    device = std::make_shared<platform::ProfileDevice>(std::move(profile));
    Platform::ServiceSlot<Platform::IDeviceInfo>::Install(device);
  }
  // Runs before the sdk member is destroyed, and keeps the device from staying installed for the
  // next test.
  ~DeviceSlotTest() override { Platform::ServiceSlot<Platform::IDeviceInfo>::Clear(); }
  Tidekit::testing::SdkTestHost sdk;
  std::shared_ptr<platform::ProfileDevice> device;
};

TEST(OSVersionTest, ExtractsTheVersionFromTheOperatingSystemText) {
  struct Case {
    const char* text;
    const char* version;  // null: none
  };
  // A single number is padded to two parts, so "13" becomes "13.0", while "4.4.2" keeps its three.
  // Text of another system gives no version instead of a guess.
  for (Case c : {Case{"Android OS 13 / API-33", "13.0"}, Case{"Android OS 4.4.2 / API-19", "4.4.2"},
                 Case{"Android OS 12.1 / API-32", "12.1"}, Case{"iPhone OS 17", nullptr}, Case{"", nullptr}}) {
    auto v = PlatformUtility::ExtractOSVersion(c.text);
    if (c.version) {
      ASSERT_TRUE(v.has_value()) << c.text;
      EXPECT_EQ(v->ToString(), c.version);
    } else {
      EXPECT_FALSE(v.has_value()) << c.text;
    }
  }
}

TEST_F(DeviceSlotTest, ComparesTheDeviceVersionOnItsOwnPlatformOnly) {
  platform::DeviceProfile p;
  p.apiLevel = 33;
  Use(p);
  sdk->engine().application().platform = RuntimePlatform::Android;
  // API level 33 stands for Android 13, so the device counts as 13.0: equal to "13", above "12.1"
  // and below "13.1".
  EXPECT_TRUE(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::Android, "13"));
  EXPECT_TRUE(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::Android, "12.1"));
  EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::Android, "13.1"));
  // Another platform's version is never compared, so even "1" gives false.
  EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::IPhonePlayer, "1"));
  EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::Android, "thirteen"));
  EXPECT_EQ(sdk->log().CountContaining("PlatformUtility.IsSameVersionOrHigher: not a version: thirteen"), 1);

  // With no device there is no version to read, and the comparison falls back to false even for
  // "1".
  Platform::ServiceSlot<Platform::IDeviceInfo>::Clear();
  std::string error;
  EXPECT_FALSE(PlatformUtility::GetOSVersion(&error).has_value());
  EXPECT_EQ(error, "Cannot extract OS version from string: ");
  EXPECT_FALSE(PlatformUtility::IsSameVersionOrHigher(RuntimePlatform::Android, "1"));
}

TEST_F(DeviceSlotTest, InstallerNameAndNativeDebugger) {
  platform::DeviceProfile p;
  p.installer = "com.android.vending";
  Use(p);
  EXPECT_EQ(PlatformUtility::GetInstallerPackageName(), std::optional<std::string>("com.android.vending"));
  PlatformUtility::ActivateNativeDebugger();
  EXPECT_TRUE(device->strictNetworkChecks());
  EXPECT_TRUE(sdk->log().Contains(
      "PlatformUtility.ActivateNativeDebugger: NetworkSecurityPolicy.isCleartextTrafficPermitted: False"));
  p.installer = "";
  Use(p);
  EXPECT_FALSE(PlatformUtility::GetInstallerPackageName().has_value());
}

TEST_F(DeviceSlotTest, ScreenFormatSizeAndTablet) {
  struct Case {
    int w, h;
    float dpi;
    ScreenFormat format;
    float inches;
    bool tablet7;
  };
  // The size is the diagonal in pixels divided by the dpi: 1080 by 1920 has a diagonal of about
  // 2203, and 2203 / 440 is about 5.006. With a dpi of 0 the expected size is the diagonal itself,
  // 1131.4, so the square screen counts as a tablet.
  for (Case c : {Case{1080, 1920, 440, ScreenFormat::Portrait, 5.006f, false},
                 Case{1600, 2560, 300, ScreenFormat::Portrait, 10.06f, true},
                 Case{960, 540, 320, ScreenFormat::Landscape, 3.44f, false},
                 Case{800, 800, 0, ScreenFormat::Square, 1131.4f, true}}) {
    auto& screen = sdk->engine().screen();
    screen.width = c.w;
    screen.height = c.h;
    screen.dpi = c.dpi;
    EXPECT_EQ(ScreenUtility::GetScreenFormat(), c.format);
    // The tolerance is one percent of the expected size, so it suits both 3.44 and 1131.4.
    EXPECT_NEAR(ScreenUtility::GetDisplayInchSize(), c.inches, 0.01f * c.inches);
    EXPECT_EQ(ScreenUtility::IsTablet(7), c.tablet7) << c.w << "x" << c.h;
  }
  // The last screen of the loop is still set and was a tablet a moment ago, so only the change of
  // platform can make this false.
  sdk->engine().application().platform = RuntimePlatform::LinuxPlayer;
  EXPECT_FALSE(ScreenUtility::IsTablet(7));
}

TEST(ScreenUtilityTest, SafestAreaIsCentredInsideTheSafeArea) {
  engine::Rect screen{0, 0, 1080, 1920};
  // A notch of 100 px at the top and a bar of 40 px at the bottom: the
  // centred rectangle keeps 100 px off both ends.
  EXPECT_EQ(ScreenUtility::SafestArea(screen, {0, 40, 1080, 1780}), (engine::Rect{0, 100, 1080, 1720}));
  // The left inset is 30 and the right one 1080 - 30 - 1000 = 50. The larger one applies to both
  // sides, which leaves 1080 - 100 = 980; the height has no insets and stays whole.
  EXPECT_EQ(ScreenUtility::SafestArea(screen, {30, 0, 1000, 1920}), (engine::Rect{50, 0, 980, 1920}));
  EXPECT_EQ(ScreenUtility::SafestArea(screen, screen), screen);
}

}  // namespace
