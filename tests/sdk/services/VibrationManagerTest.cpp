/*
 * Runs the vibration manager against a recording vibrator placed in the platform's service slot,
 * then compares the recorded calls as text. A test sets up the device, and any settings override,
 * before it first asks for the manager, because the choice of vibrator and the enabled state
 * follow from them. The saved on/off choice goes through the encrypted preferences, which the
 * tests read directly to tell a stored choice from one held in memory.
 */
#include "sdk/services/VibrationManager.h"

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "platform/headless/services/RecordingVibrator.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

using Tidekit::Vibration::VibrationManager;
using Tidekit::Vibration::VibrationType;

class VibrationManagerTest : public ::testing::Test {
 protected:
  // The slot and the test share this object, so a test can change its flags after installation and
  // read its records later.
  std::shared_ptr<platform::RecordingVibrator> Device(int apiLevel) {
    auto v = std::make_shared<platform::RecordingVibrator>(apiLevel);
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IVibrator>::Install(v);
    return v;
  }
  // The slot is static and outlives the fixture; without this the next test would start with this
  // test's device.
  void TearDown() override { Tidekit::Platform::ServiceSlot<Tidekit::Platform::IVibrator>::Clear(); }
  std::vector<std::string> Texts(const platform::RecordingVibrator& v) {
    std::vector<std::string> out;
    for (auto& r : v.Records()) out.push_back(r.ToString());
    return out;
  }
  Tidekit::testing::SdkTestHost sdk;
};

TEST_F(VibrationManagerTest, EachDeviceGetsTheBestVibratorItSupports) {
  struct Case {
    int apiLevel;  // 0: no vibrator service at all
    const char* settings;
    const char* vibrator;
    const char* heavy;
    bool warns;
  };
  // Levels 30 and 34 get the advanced vibrator, and 34 adds the media usage. Level 25 gets the
  // plain one, as does 33 when the setting asks for it, either by name or by number. With no
  // service the engine's own vibration is used and a warning is logged.
  for (Case c : {Case{30, nullptr, "AndroidVibratorAdvanced", "effect 40@45", false},
                 Case{34, nullptr, "AndroidVibratorAdvanced", "effect 40@45 media", false},
                 Case{25, nullptr, "AndroidVibrator", "ms 40", false},
                 Case{33, R"({"androidVibrator": "Normal"})", "AndroidVibrator", "ms 40", false},
                 Case{33, R"({"androidVibrator": 2})", "AndroidVibrator", "ms 40", false},
                 Case{0, nullptr, "Vibrator", "engine", true}}) {
    SCOPED_TRACE(c.apiLevel);
    // Drops the manager made for the previous case, which would otherwise answer with its old
    // choice. Device and settings have to be in place before Instance() builds the next one.
    Tidekit::ProcessStatics::ResetAll();
    sdk->log().Clear();
    auto& resources = sdk->engine().resources();
    // The last case has no settings and follows one that forces the plain vibrator, so an override
    // left behind would change its result.
    resources.ClearOverrides();
    if (c.settings) resources.SetOverride("Settings/VibrationManager", c.settings);
    // Case 0 uses level 33, which would qualify by itself, so the missing service alone causes the
    // fallback.
    auto device = Device(c.apiLevel == 0 ? 33 : c.apiLevel);
    if (c.apiLevel == 0) device->hasService = false;

    VibrationManager& m = VibrationManager::Instance();
    EXPECT_EQ(m.GetVibratorName(), c.vibrator);
    EXPECT_TRUE(m.IsSupported());
    EXPECT_TRUE(m.Vibrate(VibrationType::ImpactHeavy));
    EXPECT_EQ(Texts(*device), std::vector<std::string>{c.heavy});
    EXPECT_EQ(sdk->log().CountContaining("The vibrator is not supported: AndroidVibrator"), c.warns ? 1 : 0);
  }
}

TEST_F(VibrationManagerTest, KindsMapToTheirDurationsPatternsAndWaveforms) {
  auto device = Device(30);
  VibrationManager& m = VibrationManager::Instance();
  for (auto t : {VibrationType::SelectionChange, VibrationType::ImpactLight, VibrationType::ImpactMedium,
                 VibrationType::NotificationSuccess, VibrationType::NotificationWarning,
                 VibrationType::NotificationFailure, VibrationType::EngineVibrate})
    m.Vibrate(t);
  m.Cancel();
  // The number before @ is a timing in milliseconds. Success and warning differ in the pause
  // between two pulses, 60 against 120, while failure has three pulses with a longer last one.
  EXPECT_EQ(Texts(*device),
            (std::vector<std::string>{"effect 15@45", "effect 20@45", "effect 30@45", "waveform 0@0,15@45,60@0,15@45",
                                      "waveform 0@0,15@45,120@0,15@45", "waveform 0@0,15@45,50@0,15@45,50@0,20@45",
                                      "effect 1000@45", "cancel"}));
  // The plain pattern carries the same timings as the failure waveform above, without strengths.
  // Android patterns start with a wait, hence the leading 0.
  auto plain = Tidekit::Vibration::AndroidVibrator::PatternOf(VibrationType::NotificationFailure);
  EXPECT_TRUE(plain.isPattern);
  EXPECT_EQ(plain.timings, (std::vector<int64_t>{0, 15, 50, 15, 50, 20}));
}

TEST_F(VibrationManagerTest, TheChoiceIsSavedAndOffMeansNothingHappens) {
  auto device = Device(33);
  VibrationManager& m = VibrationManager::Instance();
  EXPECT_TRUE(m.Enable);
  m.SetEnable(false);
  EXPECT_FALSE(m.Vibrate(VibrationType::ImpactMedium));
  m.Cancel();
  EXPECT_TRUE(device->Records().empty());
  // The default passed is true, so false can come only from the saved choice.
  EXPECT_FALSE(Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedBool("Vibration", true));

  // A new instance has to read the choice back from the preferences.
  VibrationManager::ResetInstance();
  EXPECT_FALSE(VibrationManager::Instance().Enable);
  // Assigning the field bypasses SetEnable, so the saved value stays false while this instance
  // vibrates.
  VibrationManager::Instance().Enable = true;  // this run only
  EXPECT_TRUE(VibrationManager::Instance().Vibrate(VibrationType::ImpactLight));
  EXPECT_FALSE(Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedBool("Vibration", true));
}

TEST_F(VibrationManagerTest, DefaultOffAppliesWhenNothingIsSaved) {
  Device(33);
  sdk->engine().resources().SetOverride("Settings/VibrationManager", R"({"enableDefault": false})");
  EXPECT_FALSE(VibrationManager::Instance().Enable);
}

TEST_F(VibrationManagerTest, SetVibratorWarnsAboutAnUnsupportedOne) {
  auto device = Device(33);
  // Level and service would do, but without an activity the manager falls back to "Vibrator".
  device->hasActivity = false;
  VibrationManager& m = VibrationManager::Instance();
  EXPECT_EQ(m.GetVibratorName(), "Vibrator");
  EXPECT_FALSE(m.SetVibrator(std::make_unique<Tidekit::Vibration::AndroidVibratorAdvanced>()));
  EXPECT_EQ(sdk->log().CountContaining("The vibrator is not supported: AndroidVibratorAdvanced"), 1);
  // The manager does not return to its fallback after the warning: support and vibration now both
  // report false.
  EXPECT_FALSE(m.IsSupported());
  EXPECT_FALSE(m.Vibrate(VibrationType::ImpactLight));
}

}  // namespace
