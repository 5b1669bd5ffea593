// The consent record: its CMP status and date, the serialised date, the
// region answer kept once, and what survives a broken store entry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/PlayerPrefs.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/consent/ConsentChecker.h"
#include "sdk/consent/ConsentManager.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/records/RecordStore.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

using engine::DateTime;
using Tidekit::Ternary;
using Tidekit::Consent::ConsentManager;
using Status = Tidekit::Consent::ConsentManagementPlatformStatus;

// Puts a headless device profile with this region in the process-wide device slot, replacing the
// one installed before. The slot outlives a test, so a test that calls this has to clear it at its
// end.
void InstallRegion(const std::string& region) {
  platform::DeviceProfile profile;
  profile.region = region;
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
      std::make_shared<platform::ProfileDevice>(profile));
}

TEST(ConsentRecordTest, CmpStatusKeepsTheDateOfItsLastChange) {
  ConsentManager::ConsentData d;
  const DateTime first = DateTime::FromCivil(2026, 3, 1, 10, 0, 0);
  const DateTime later = first.AddDays(30);
  // A fresh record has no date yet, and the getter answers with kMinDate rather than failing.
  EXPECT_EQ(d.GetDateOfConsentToConsentManagementPlatform(0), ConsentManager::kMinDate);

  d.SetConsentToConsentManagementPlatform(Status::Obtained, first, 3600);
  // Only a change of status moves the date. This call comes 30 days later with the same status, so
  // the first date must stay.
  d.SetConsentToConsentManagementPlatform(Status::Obtained, later, 3600);  // the same again
  EXPECT_EQ(d.GetDateOfConsentToConsentManagementPlatform(3600), first);

  d.SetConsentToConsentManagementPlatform(Status::NotRequired, later, 3600);
  EXPECT_EQ(d.GetConsentToConsentManagementPlatform(), Status::NotRequired);
  EXPECT_EQ(d.GetDateOfConsentToConsentManagementPlatform(3600), later);

  // Going back to Undefined wipes the stored date text, even though a date is passed in.
  d.SetConsentToConsentManagementPlatform(Status::Undefined, later, 3600);
  EXPECT_EQ(d.GetConsentToConsentManagementPlatform(), Status::Undefined);
  EXPECT_EQ(d.DateOfConsentToConsentManagementPlatformString, "");
}

TEST(ConsentRecordTest, DatesAreSavedAsLocalTicksOfTheirUtcInstant) {
  // 09:00 in a zone nine hours ahead is midnight UTC.
  const DateTime local = DateTime::FromCivil(2026, 1, 1, 9, 0, 0);
  // The number is the UTC tick count (100 ns units since year 1) with the top bit set. Midnight
  // UTC on 2026-01-01 is 739616 days, or 639028224000000000 ticks; adding -2^63 gives the value
  // below. Changing this encoding would make dates already saved unreadable.
  const int64_t binary = ConsentManager::ToBinaryDate(local, 9 * 3600);
  EXPECT_EQ(binary, -8584343812854775808LL);
  EXPECT_EQ(ConsentManager::FromBinaryDate(binary, 9 * 3600), local);
  // Read in another zone, the same instant is another local time.
  EXPECT_EQ(ConsentManager::FromBinaryDate(binary, 0), DateTime::FromCivil(2026, 1, 1, 0, 0, 0));
  // An unreadable text counts as long ago.
  ConsentManager::ConsentData d;
  // The status is set, so the unreadable text is the only reason left for getting kMinDate.
  d.ConsentToConsentManagementPlatform = 2;
  d.DateOfConsentToConsentManagementPlatformString = "yesterday";
  EXPECT_EQ(d.GetDateOfConsentToConsentManagementPlatform(0), ConsentManager::kMinDate);
  // A valid number followed by rubbish is refused as a whole; the leading -1 must not be taken as
  // a date.
  d.DateOfConsentToConsentManagementPlatformString = "-1x";
  EXPECT_EQ(d.GetDateOfConsentToConsentManagementPlatform(0), ConsentManager::kMinDate);
}

TEST(ConsentRecordTest, AddMonthsKeepsTheDayWhereTheMonthHasIt) {
  struct Case {
    DateTime from;
    int months;
    DateTime to;
  };
  // The day is cut back only when the target month is too short: 31 January plus 13 months lands
  // in February 2026, which ends on the 28th. The 29th survives in leap year 2024, December rolls
  // into the next year, and negative months count backwards.
  const std::vector<Case> cases = {
      {DateTime::FromCivil(2025, 1, 31, 8, 30, 0), 13, DateTime::FromCivil(2026, 2, 28, 8, 30, 0)},
      {DateTime::FromCivil(2023, 1, 29), 13, DateTime::FromCivil(2024, 2, 29)},
      {DateTime::FromCivil(2025, 12, 15), 1, DateTime::FromCivil(2026, 1, 15)},
      {DateTime::FromCivil(2026, 3, 31), -1, DateTime::FromCivil(2026, 2, 28)},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsentManager::AddMonths(c.from, c.months), c.to) << c.from.FormatIso();
}

TEST(ConsentRecordTest, RecordRoundTripsThroughTheStoreAndAWrongFieldKeepsTheRest) {
  Tidekit::testing::SdkTestHost sdk;
  auto& consent = ConsentManager::Instance();
  EXPECT_EQ(consent.GetConsentedToQuillon(), Ternary::Undefined);
  // Written straight to the store, behind the live instance. The new values show up only once the
  // instance is dropped and the next one loads the record.
  Tidekit::Records::SaveRecord(ConsentManager::ConsentKey, {{"IsSensitiveRegionForQuillon", -1},
                                                            {"ConsentToQuillon", "yes"},  // wrong type: default
                                                            {"ConsentToConsentManagementPlatform", 2},
                                                            {"DateOfConsentToConsentManagementPlatformString", "123"}});
  ConsentManager::ResetInstance();
  auto& reloaded = ConsentManager::Instance();
  EXPECT_EQ(reloaded.GetConsentedToQuillon(), Ternary::Undefined);
  EXPECT_FALSE(reloaded.IsSensitiveRegionForQuillon());
  EXPECT_EQ(reloaded.GetConsentToConsentManagementPlatform(), Status::Obtained);
  EXPECT_TRUE(reloaded.CanUpdateConsentManagementPlatformStatus());

  auto stored = Tidekit::Records::LoadRecord(ConsentManager::ConsentKey);
  ASSERT_TRUE(stored);
  // Saving rewrites the record from memory, so the wrongly typed field is replaced by its default
  // 0, while the fields that loaded properly come back unchanged.
  reloaded.SaveData();
  stored = Tidekit::Records::LoadRecord(ConsentManager::ConsentKey);
  EXPECT_EQ((*stored)["ConsentToQuillon"], 0);
  EXPECT_EQ((*stored)["IsSensitiveRegionForQuillon"], -1);
  EXPECT_EQ((*stored)["DateOfConsentToConsentManagementPlatformString"], "123");
}

TEST(ConsentRecordTest, SensitiveRegionIsComputedOnceAndKept) {
  Tidekit::testing::SdkTestHost sdk;
  InstallRegion("DE");
  auto& consent = ConsentManager::Instance();
  EXPECT_TRUE(consent.IsSensitiveRegionForQuillon());
  InstallRegion("US");  // the user travels
  EXPECT_TRUE(consent.IsSensitiveRegionForQuillon());
  ConsentManager::ResetInstance();
  // The device now reports US, so a true answer in a new instance can only come from the saved
  // record, not from a fresh look at the region.
  EXPECT_TRUE(ConsentManager::Instance().IsSensitiveRegionForQuillon());
  // Empties the shared slot so that later tests don't inherit this region.
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear();
}

TEST(ConsentRecordTest, ResetForgetsTheRecordAndTheCheckersButDeleteExceptSettingsKeepsThem) {
  Tidekit::testing::SdkTestHost sdk;
  (void)ConsentManager::Instance();  // registers its record's write-back
  Tidekit::Records::SaveRecord(ConsentManager::ConsentKey, {{"ConsentToQuillon", 1}});
  Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt("StageNumber", 12);
  ConsentManager::ResetInstance();
  // Asserted, not just expected: the checks on what survives deletion mean nothing unless the
  // stored 1 was really loaded as True.
  ASSERT_EQ(ConsentManager::Instance().GetConsentedToQuillon(), Ternary::True);

  // Ordinary progress such as StageNumber goes, while the consent record counts as a setting and
  // stays.
  Tidekit::IOUtility::EncryptedPrefs::DeleteExceptSettings();
  EXPECT_EQ(Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt("StageNumber", 0), 0);
  EXPECT_TRUE(Tidekit::Records::HasRecord(ConsentManager::ConsentKey));

  Tidekit::Consent::ApplovinConsentChecker::Instance().SetConsentedAll();
  // Reset reaches further than the manager's own record: it also removes the key of the separate
  // consent checker that was filled just above.
  ConsentManager::Instance().Reset();
  EXPECT_FALSE(Tidekit::Records::HasRecord(ConsentManager::ConsentKey));
  EXPECT_FALSE(engine::PlayerPrefs::Current().HasKey(Tidekit::Consent::ApplovinConsentChecker::ConsentKey));
  EXPECT_EQ(ConsentManager::Instance().GetConsentedToQuillon(), Ternary::Undefined);
}

}  // namespace
