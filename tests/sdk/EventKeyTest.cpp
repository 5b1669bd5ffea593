// Event keys normalise their names on construction; the validator's rules,
// messages and examples; the SDK's default keys, factories and milestones.
#include <gtest/gtest.h>

#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EventKeyValidator.h"

namespace {

using namespace Tidekit::Analytics;

// Pins down how raw event and parameter names become ones that can be sent, and what the stock
// keys look like. A table of inputs runs through Validate, and the cleaned name and the error list
// are compared row by row. The later tests reach the same rules through the EventKey constructor,
// then check the text built by the DefaultEventKeys factories. Errors are compared as ordered
// lists, so a change in the order in which they are reported shows up here.
struct ValidationCase {
  std::string input;
  std::string validName;
  std::vector<std::string> errors;
};

TEST(EventKeyValidatorTest, NormalisesNamesAndReportsEachChange) {
  // Forty characters is the longest name that passes unchanged; the table tries this one and one
  // character more, which is cut back to forty.
  const std::string forty(40, 'a');
  const std::vector<ValidationCase> cases = {
      {"stage_clear", "stage_clear", {}},
      {"stage.clear", "stage_clear", {"Wrong char:."}},
      {"Stage Clear", "Stage_Clear", {"Wrong char: "}},
      {"a-b+c", "a_b_c", {"Wrong char:-", "Wrong char:+"}},
      {"a#b", "ab", {"Wrong char:#"}},
      {"caf\xC3\xA9", "caf", {"Wrong char:\xC3\xA9"}},  // a whole UTF-8 character is dropped
      {"firebase_open", "Xfirebase_open", {"Invalid prefix:firebase_"}},
      {"google_id", "Xgoogle_id", {"Invalid prefix:google_"}},
      {"ga_session", "Xga_session", {"Invalid prefix:ga_"}},
      {"engine_start", "Xengine_start", {"Invalid prefix:engine_"}},
      {"Firebase_open", "Firebase_open", {}},  // prefixes are case-sensitive
      {"###", "Invalid", {"Wrong char:#", "Wrong char:#", "Wrong char:#", "Name is empty"}},
      {"", "Invalid", {"Name is empty"}},
      {forty + "b", forty, {"Name is too long"}},
      {forty, forty, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Validation v = EventKeyValidator::Validate(c.input);
    EXPECT_EQ(v.validName, c.validName);
    EXPECT_EQ(v.errors, c.errors);
    // HasError has to agree with the list: false when it is empty, true from one entry on.
    EXPECT_EQ(v.HasError(), !c.errors.empty());
  }
}

TEST(EventKeyValidatorTest, PrefixIsAddedBeforeTheLengthCut) {
  const std::string name37 = "ga_" + std::string(34, 'x');
  EXPECT_EQ(EventKeyValidator::Validate(name37).validName, "X" + name37);  // 38 characters

  // 3 + 37 characters already fill the limit of 40, so the added X makes 41 and the last x is cut.
  // Cutting before adding the prefix would let a name of 41 through.
  const std::string name40 = "ga_" + std::string(37, 'x');
  Validation v = EventKeyValidator::Validate(name40);
  EXPECT_EQ(v.validName, ("X" + name40).substr(0, 40));
  // Errors are joined by a line feed, with none at the end.
  EXPECT_EQ(v.ToString(), "Invalid prefix:ga_\nName is too long");
}

TEST(EventKeyTest, NamesAreValidatedAndArityIsFixed) {
  const EventKey<std::string, int32_t, bool> key("Stage Clear", "google_id", "score", "ok.flag");
  EXPECT_EQ(key.EventName(), "Stage_Clear");
  EXPECT_EQ(key.ParameterCount(), 3);
  EXPECT_EQ(key.ParameterNames(), (std::vector<std::string>{"Xgoogle_id", "score", "ok_flag"}));
  EXPECT_EQ(key.ParameterTypes(),
            (std::vector<ParameterType>{ParameterType::String, ParameterType::Int, ParameterType::Bool}));
  EXPECT_EQ(key.MainParamIndex(), 0);

  // Called on the type, not on key: boxing needs the parameter types but no names.
  const auto boxed = EventKey<std::string, int32_t, bool>::BoxValues("s7", 4, true);
  ASSERT_EQ(boxed.size(), 3u);
  EXPECT_EQ(ToText(boxed[0]), "s7");
  EXPECT_EQ(ToText(boxed[1]), "4");
  EXPECT_EQ(ToText(boxed[2]), "True");
  EXPECT_EQ(EventKey<>::BoxValues().size(), 0u);
  // Floats travel as doubles.
  EXPECT_TRUE(std::holds_alternative<double>(EventKey<float>::BoxValues(0.5f)[0]));
}

TEST(DefaultEventKeysTest, KeysFactoriesAndMilestones) {
  const auto& revenue = DefaultEventKeys::PaidAdRevenue();
  EXPECT_EQ(revenue.EventName(), "ad_revenue_paid");
  EXPECT_EQ(revenue.ParameterNames(), (std::vector<std::string>{"value", "currency", "ad_type", "ad_network"}));
  EXPECT_EQ(&DefaultEventKeys::EndStageKey(), &DefaultEventKeys::EndStageKey());  // made once, then kept
  EXPECT_EQ(DefaultEventKeys::PostStageScoreKey().ParameterTypes()[1], ParameterType::Long);

  // CreateExtKey puts the name in lower case, whereas the item factories below keep it as given:
  // Coin becomes Coin_get.
  EXPECT_EQ(DefaultEventKeys::CreateExtKey("HighScore").EventName(), "post_ext_highscore");
  EXPECT_EQ(DefaultEventKeys::CreateExtBestKey("HighScore").EventName(), "post_ext_highscore_best");
  auto get = DefaultEventKeys::CreateGetAnyItemEventKey("Coin");
  EXPECT_EQ(get.EventName(), "Coin_get");
  EXPECT_EQ(get.ParameterNames(), (std::vector<std::string>{"Coin_id", "quantity"}));
  EXPECT_EQ(DefaultEventKeys::CreateConsumeAnyItemEventKey("Gem").EventName(), "Gem_consume");

  // Numbers are padded with zeros to three digits: 3 gives 003, 10 gives 010, and 100 fills the
  // width by itself.
  EXPECT_EQ(DefaultEventKeys::FormatMilestone(DefaultEventKeys::EventName::DailyActivationFormat, 3),
            "daily_activation_003");
  EXPECT_EQ(DefaultEventKeys::FormatMilestone(DefaultEventKeys::EventName::InterstitialImpressionFormat, 10),
            "interstitial_impression_010");
  EXPECT_EQ(DefaultEventKeys::FormatMilestone(DefaultEventKeys::EventName::StageClearFormat, 100), "stage_clear_100");
  EXPECT_EQ(DefaultEventKeys::ThresholdsForInterstitialImpressionEvent(),
            (std::vector<int>{1, 3, 5, 7, 10, 30, 50, 70}));
}

}  // namespace
