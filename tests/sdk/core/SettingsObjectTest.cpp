/*
 * Checks how a settings object is filled from a JSON resource and what it holds when that resource
 * is absent or broken. A small sample class stands for a real manager, and a table of cases feeds
 * it one resource text at a time. The override goes in first, then Instance loads the fields and
 * calls Init, and later calls return the same object until the process-wide state is reset.
 */
#include "sdk/core/SettingsObject.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/core/SdkTestHost.h"
#include "engine/resources/Resources.h"

namespace {

class SampleManager : public Tidekit::SettingsObject<SampleManager> {
 public:
  static constexpr std::string_view ClassName = "SampleManager";
  void Init() override {
    ++initCount;
    isInitialized = true;
  }
  int initCount = 0;
  int retries = 3;
  std::string unitId = "default-unit";
  // Keys absent from the JSON take the value of a default-constructed object, and unknown keys are
  // ignored. initCount is left out, so no resource can change it.
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SampleManager, retries, unitId)
};

struct SettingsCase {
  const char* name;
  const char* resource;  // null: no resource at all
  bool exists;
  int retries;
  const char* unitId;
  bool logsError;
};

class SettingsObjectTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsObjectTest, LoadsFieldsOrFallsBackToDefaultsAndInitsOnce) {
  const SettingsCase& c = GetParam();
  Tidekit::testing::SdkTestHost sdk;
  auto& resources = sdk->engine().resources();
  // Has to come before the first Instance call, which loads once and keeps the result.
  if (c.resource) resources.SetOverride("Settings/SampleManager", c.resource);

  EXPECT_EQ(SampleManager::Exists(), c.exists);
  SampleManager& m = SampleManager::Instance();
  EXPECT_EQ(&m, &SampleManager::Instance());
  EXPECT_EQ(m.initCount, 1);
  EXPECT_TRUE(m.IsInitialized());
  EXPECT_EQ(m.retries, c.retries);
  EXPECT_EQ(m.unitId, c.unitId);
  bool logged = sdk->log().CountContaining("Settings Settings/SampleManager could not be read") == 1;
  EXPECT_EQ(logged, c.logsError);
}

// Exists only tells whether the resource is there, so it is true even for broken text. A failed
// read is all or nothing: in WrongType the valid unitId "abc" is not kept, because retries could
// not be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsObjectTest,
    ::testing::Values(SettingsCase{"Missing", nullptr, false, 3, "default-unit", false},
                      SettingsCase{"AllFields", R"({"retries": 7, "unitId": "abc"})", true, 7, "abc", false},
                      SettingsCase{"SomeFields", R"({"unitId": "xyz", "unknown": 1})", true, 3, "xyz", false},
                      SettingsCase{"NotJson", R"({"retries": )", true, 3, "default-unit", true},
                      SettingsCase{"WrongType", R"({"retries": "many", "unitId": "abc"})", true, 3, "default-unit",
                                   true},
                      SettingsCase{"NotAnObject", R"([1, 2])", true, 3, "default-unit", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsObjectResetTest, ANewRunLoadsTheSettingsAgain) {
  {
    // The inner scope ends this host, and its destructor resets the statics. The second host thus
    // sees neither the loaded object nor the override, and retries is 3 again, not 9.
    Tidekit::testing::SdkTestHost sdk;
    sdk->engine().resources().SetOverride("Settings/SampleManager", R"({"retries": 9})");
    EXPECT_EQ(SampleManager::Instance().retries, 9);
  }
  Tidekit::testing::SdkTestHost sdk;
  EXPECT_FALSE(SampleManager::IsLoaded());
  EXPECT_EQ(SampleManager::Instance().retries, 3);
}

}  // namespace
