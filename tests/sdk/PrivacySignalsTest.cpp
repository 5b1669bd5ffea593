// What consent platforms leave in the plain preferences, the consent
// checkers' stored answers, and the platform's tracking status.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/app/PlayerPrefs.h"
#include "sdk/consent/ConsentChecker.h"
#include "sdk/consent/UserPrivacy.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/ITrackingStatus.h"

namespace {

using Tidekit::Ternary;
using Tidekit::Consent::AdNetwork;
using Tidekit::Consent::ApplovinConsentChecker;
using Tidekit::Consent::AppTrackingTransparencyStatus;
using Tidekit::Consent::ConsentChecker;
using Tidekit::Consent::UserPrivacy;

// Looked up on every call and not kept, since several tests create a new host for each case.
engine::PlayerPrefs& PlainPrefs() { return engine::PlayerPrefs::Current(); }

// Only 1 and 0 are answers. Any other number counts the same as a missing key.
TEST(PrivacySignalsTest, GdprAppliesReadsTheIabValue) {
  Tidekit::testing::SdkTestHost sdk;
  EXPECT_EQ(UserPrivacy::GdprApplies(), Ternary::Undefined);  // missing
  const std::vector<std::pair<int, Ternary>> cases = {{1, Ternary::True}, {0, Ternary::False}, {2, Ternary::Undefined}};
  for (auto [value, expected] : cases) {
    // The three values overwrite each other under one host, so GdprApplies has to read the
    // preference anew each time.
    PlainPrefs().SetInt(UserPrivacy::GdprAppliesKey, value);
    EXPECT_EQ(UserPrivacy::GdprApplies(), expected) << value;
  }
  EXPECT_EQ(UserPrivacy::TCString(), "");
}

TEST(PrivacySignalsTest, AdditionalConsentPerNetwork) {
  struct Case {
    const char* name;
    std::optional<int> gdprApplies;
    const char* acString;
    std::vector<Ternary> expected;  // Facebook, AppLovin, ironSource, AdMob (no provider id)
  };
  const Ternary T = Ternary::True, F = Ternary::False, U = Ternary::Undefined;
  // Ids listed after the first "~" are consented. In "1~89.1301" these are Facebook (89) and
  // AppLovin (1301), so ironSource (2878) is False. In "2~89.2878~dv.1301" the ids after "dv."
  // were only disclosed, which turns AppLovin to False. An empty string under GDPR is a refusal
  // for each network with an id, while AdMob stays Undefined throughout.
  const std::vector<Case> cases = {
      {"version 1", 1, "1~89.1301", {T, T, F, U}},
      {"gdpr does not apply", 0, "1~89.1301", {U, U, U, U}},
      {"gdpr unknown", std::nullopt, "1~89.1301", {U, U, U, U}},
      {"version 2: disclosed is not consented", 1, "2~89.2878~dv.1301", {T, F, T, U}},
      {"nothing consented", 1, "2~~dv.89.1301", {F, F, F, U}},
      {"empty string", 1, "", {F, F, F, U}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case, so that a value from the case before cannot stand in for one that
    // should be missing.
    Tidekit::testing::SdkTestHost sdk;
    // The unknown case leaves the key out altogether instead of writing some third number.
    if (c.gdprApplies) PlainPrefs().SetInt(UserPrivacy::GdprAppliesKey, *c.gdprApplies);
    PlainPrefs().SetString(UserPrivacy::ACStringKey, c.acString);
    // The answers come back in the order of the networks asked for, which is the order of
    // `expected`.
    EXPECT_EQ(UserPrivacy::IsConsentedWithACString(
                  {AdNetwork::Facebook, AdNetwork::AppLovin, AdNetwork::ironSource, AdNetwork::AdMob}),
              c.expected);
  }
}

TEST(PrivacySignalsTest, ApplovinCheckerAsksWhileTheQuestionIsOpen) {
  // An empty optional means the key is never written, which is how "not known yet" looks in the
  // preferences.
  struct Case {
    std::optional<int> sensitivity;
    std::optional<int> consent;
    bool showsIndicator;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, true},  // sensitivity not known yet
      {1, std::nullopt, true},             // sensitive, consent unknown
      {1, 2, true},                        // sensitive, denied
      {1, 1, false},                       // sensitive, consented
      {-1, std::nullopt, false},           // not sensitive
  };
  for (const Case& c : cases) {
    Tidekit::testing::SdkTestHost sdk;
    if (c.sensitivity) PlainPrefs().SetInt(ApplovinConsentChecker::SensitivityKey, *c.sensitivity);
    if (c.consent) PlainPrefs().SetInt(ApplovinConsentChecker::ConsentKey, *c.consent);
    auto& checker = ApplovinConsentChecker::Instance();
    // In a failure message, 0 stands for a missing sensitivity and 3 for a missing consent; the
    // table uses neither as a real value.
    EXPECT_EQ(checker.ShouldShowIndicator(), c.showsIndicator)
        << c.sensitivity.value_or(0) << "/" << c.consent.value_or(3);
    // A question is either open or decided: the two answers must be opposites in each row.
    EXPECT_EQ(checker.IsDecided(), !c.showsIndicator);
  }
}

TEST(PrivacySignalsTest, CheckersRememberConsentUntilReset) {
  Tidekit::testing::SdkTestHost sdk;
  auto& applovin = ApplovinConsentChecker::Instance();
  auto& ironsource = Tidekit::Consent::IronsourceConsentChecker::Instance();
  EXPECT_EQ(applovin.GetConsent(), ConsentChecker::Status::Unknown);
  // AppLovin's sensitivity comes from the preferences, so the test plays the SDK and writes it.
  // The ironSource and MoPub checkers answer False with nothing written.
  PlainPrefs().SetInt(ApplovinConsentChecker::SensitivityKey, 1);
  applovin.SetConsentedAll();
  ironsource.SetConsentedAll();
  EXPECT_EQ(PlainPrefs().GetInt(ApplovinConsentChecker::ConsentKey), 1);
  EXPECT_EQ(ironsource.GetConsent(), ConsentChecker::Status::Consented);
  EXPECT_EQ(ironsource.GetSensitivity(), Ternary::False);
  applovin.Reset();
  ironsource.Reset();
  EXPECT_FALSE(PlainPrefs().HasKey(ApplovinConsentChecker::ConsentKey));
  // Reset also removes the sensitivity, which the test wrote itself, so the whole question is open
  // again afterwards.
  EXPECT_FALSE(PlainPrefs().HasKey(ApplovinConsentChecker::SensitivityKey));
  EXPECT_EQ(ironsource.GetConsent(), ConsentChecker::Status::Unknown);
  EXPECT_EQ(Tidekit::Consent::MopubConsentChecker::Instance().GetSensitivity(), Ternary::False);
}

// Gives one fixed text as the platform's answer. The request for an advertising id never calls
// back, so this fake does not suit code that waits for one.
class FixedTracking final : public Tidekit::Platform::ITrackingStatus {
 public:
  explicit FixedTracking(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] std::string GetTrackingAuthorizationStatus() const override { return text_; }
  void RequestAdvertisingIdentifier(OnAdvertisingId) override {}

 private:
  std::string text_;
};

TEST(PrivacySignalsTest, TrackingStatusText) {
  Tidekit::testing::SdkTestHost sdk;
  EXPECT_EQ(UserPrivacy::GetAppTrackingTransparencyStatus(), AppTrackingTransparencyStatus::Undefined);  // no service
  // The texts are matched with their exact case: "authorized" is as unknown as any other word and
  // gives Undefined.
  const std::vector<std::pair<const char*, AppTrackingTransparencyStatus>> cases = {
      {"Authorized", AppTrackingTransparencyStatus::Authorized},
      {"Denied", AppTrackingTransparencyStatus::Denied},
      {"Restricted", AppTrackingTransparencyStatus::Restricted},
      {"NotDetermined", AppTrackingTransparencyStatus::NotDetermined},
      {"Undefined", AppTrackingTransparencyStatus::Undefined},  // Android
      {"authorized", AppTrackingTransparencyStatus::Undefined},
  };
  for (auto [text, expected] : cases) {
    Tidekit::Platform::AdSdkRegistry::SetTrackingStatus(std::make_shared<FixedTracking>(text));
    EXPECT_EQ(UserPrivacy::GetAppTrackingTransparencyStatus(), expected) << text;
  }
  // Drops the last fake, so that a later test starts without a tracking service, as the first
  // check above expects.
  Tidekit::Platform::AdSdkRegistry::Clear();
}

}  // namespace
