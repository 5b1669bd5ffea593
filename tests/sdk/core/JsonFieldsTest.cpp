// The one reader of settings and record fields: what each kind of field
// accepts, and that a spoiled field keeps its default with a warning
// instead of throwing or taking whatever a cast makes of it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/JsonFields.h"
#include "sdk/services/VibrationManager.h"

namespace {

using Tidekit::JsonFields::FieldRead;

// No default is zero or empty, so a kept default can be told from a field that was reset. The
// defaulted comparison covers all the fields, which also catches a change to a field the case did
// not name.
struct SampleFields {
  int count = 7;
  bool on = true;
  std::string name = "x";
  std::vector<int> list{1};
  float rate = 0.5f;
  bool operator==(const SampleFields&) const = default;
};

FieldRead ReadSampleFields(const nlohmann::json& j, SampleFields& f) {
  // The second argument is the prefix in warnings, as in "Sample.count".
  const Tidekit::JsonFields::Reader read(j, "Sample");
  // The outcome of the one field a case names (the others are missing).
  FieldRead outcome = FieldRead::Missing;
  // The braces run all five reads, from left to right, before the loop starts. If several fields
  // were present the last one would win, so a case may name only one.
  for (FieldRead r :
       {read("count", f.count), read("on", f.on), read("name", f.name), read("list", f.list), read("rate", f.rate)})
    if (r != FieldRead::Missing) outcome = r;
  return outcome;
}

TEST(JsonFieldsTest, FieldsTakeOnlyValuesOfTheirTypeAndRange) {
  struct Case {
    const char* json;
    FieldRead outcome;
    SampleFields expected;
    const char* warning;  // nullptr: none
  };
  const SampleFields defaults;
  // Applies one change to a copy of the defaults, so each case states only what should differ.
  auto with = [&](auto change) {
    SampleFields f = defaults;
    change(f);
    return f;
  };
  // A whole number out of range is limited to the nearest int and still counts as Read, with a
  // warning: 1e12 becomes 2147483647. A wrong type is Kept, as is a number too large for a float.
  // There is no loose conversion, so 0 is not a bool and "12" is not a number. One bad element
  // refuses a whole list, so [2, "three"] does not leave a list with just the 2.
  const Case cases[] = {
      {"{}", FieldRead::Missing, defaults, nullptr},
      {R"({"count": 12})", FieldRead::Read, with([](auto& f) { f.count = 12; }), nullptr},
      {R"({"count": 1e12})", FieldRead::Read, with([](auto& f) { f.count = INT_MAX; }),
       "Sample.count is out of range (1000000000000.0); read as 2147483647"},
      {R"({"count": -3000000000})", FieldRead::Read, with([](auto& f) { f.count = INT_MIN; }),
       "Sample.count is out of range"},
      {R"({"count": "12"})", FieldRead::Kept, defaults, "Sample.count is not readable (\"12\"); kept its default"},
      {R"({"on": false})", FieldRead::Read, with([](auto& f) { f.on = false; }), nullptr},
      {R"({"on": 0})", FieldRead::Kept, defaults, "Sample.on is not readable (0)"},
      {R"({"name": "y"})", FieldRead::Read, with([](auto& f) { f.name = "y"; }), nullptr},
      {R"({"name": null})", FieldRead::Kept, defaults, "Sample.name is not readable (null)"},
      {R"({"list": [2, 3]})", FieldRead::Read, with([](auto& f) {
         f.list = {2, 3};
       }),
       nullptr},
      {R"({"list": [2, "three"]})", FieldRead::Kept, defaults, "Sample.list is not readable"},
      {R"({"list": 2})", FieldRead::Kept, defaults, "Sample.list is not readable"},
      {R"({"rate": 2})", FieldRead::Read, with([](auto& f) { f.rate = 2.0f; }), nullptr},
      {R"({"rate": 1e300})", FieldRead::Kept, defaults, "Sample.rate is not readable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::ScopedLogCapture log;
    SampleFields f;
    EXPECT_EQ(ReadSampleFields(nlohmann::json::parse(c.json), f), c.outcome);
    EXPECT_EQ(f, c.expected);
    if (c.warning) {
      EXPECT_EQ(log.sink().CountContaining(c.warning), 1);
    } else {
      // Good and missing fields must log nothing at all, not merely avoid a known message.
      EXPECT_TRUE(log.sink().Lines().empty());
    }
  }
}

// Enumerations in settings: by name or by number, and only a member's;
// anything else keeps the documented default. The ad manager used to cast
// any number into its enumerations unchecked.
TEST(JsonFieldsTest, EnumSettingsTakeOnlyTheirMembers) {
  using Tidekit::Ads::AdMediationType;
  using Tidekit::Ads::AdPosition;
  // Each case gives the expected value of both enumerations, so a bad value in one is also seen to
  // leave the other alone.
  struct Case {
    const char* json;
    AdMediationType mediation;
    AdPosition position;
    const char* warning;
  };
  // A number is matched against the members' own values, such as 20 for IronsourceLevelplay. A
  // name must match in full, so "Max" does not stand for ApplovinMax.
  const Case cases[] = {
      {"{}", AdMediationType::ApplovinMax, AdPosition::BottomCenter, nullptr},
      {R"({"mediationType": "IronsourceLevelplay"})", AdMediationType::IronsourceLevelplay, AdPosition::BottomCenter,
       nullptr},
      {R"({"mediationType": 20, "bannerPosition": 1})", AdMediationType::IronsourceLevelplay, AdPosition::TopCenter,
       nullptr},
      {R"({"mediationType": 7})", AdMediationType::ApplovinMax, AdPosition::BottomCenter,
       "AdManager.mediationType has an unknown value (7); kept its default"},
      {R"({"bannerPosition": 9})", AdMediationType::ApplovinMax, AdPosition::BottomCenter,
       "AdManager.bannerPosition has an unknown value (9)"},
      {R"({"mediationType": "Max"})", AdMediationType::ApplovinMax, AdPosition::BottomCenter,
       "AdManager.mediationType has an unknown value (\"Max\")"},
      {R"({"mediationType": true})", AdMediationType::ApplovinMax, AdPosition::BottomCenter,
       "AdManager.mediationType has an unknown value (true)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::ScopedLogCapture log;
    Tidekit::Ads::AdManager m;
    auto j = nlohmann::json::parse(c.json);
    // Added to each case so that one good field always sits next to the one being tested.
    j["usesBanner"] = false;  // read beside a spoiled field all the same
    from_json(j, m);
    EXPECT_EQ(m.mediationType, c.mediation);
    EXPECT_EQ(m.bannerPosition, c.position);
    EXPECT_FALSE(m.usesBanner);
    // Without an expected warning the search is for the bare prefix, so any message about an
    // AdManager field fails the case.
    EXPECT_EQ(log.sink().CountContaining(c.warning ? c.warning : "AdManager."), c.warning ? 1 : 0);
  }

  using Tidekit::Vibration::AndroidVibratorType;
  // The number 5 belongs to no member, so the last case falls back to the default, Advanced.
  for (auto [json, expected] : {std::pair{R"({"androidVibrator": 0})", AndroidVibratorType::Normal},
                                std::pair{R"({"androidVibrator": "Others"})", AndroidVibratorType::Others},
                                std::pair{R"({"androidVibrator": 5})", AndroidVibratorType::Advanced}}) {
    SCOPED_TRACE(json);
    Tidekit::Vibration::VibrationManager v;
    from_json(nlohmann::json::parse(json), v);
    EXPECT_EQ(v.androidVibrator, expected);
  }
}

}  // namespace
