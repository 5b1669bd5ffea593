// Languages and texts by key, on a small table and on the shipped one.
#include "sdk/services/LocalizationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "platform/headless/services/DeviceProfile.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TableData.h"

namespace {

using Tidekit::UI::LocalizationManager;
// Checks which language is chosen, which text a key gives in it, and which faults the table check
// reports. The fixture puts a small table in place of the shipped one, and InstallDevice sets the
// language and region the manager sees. Tests without the fixture call static functions or load
// the shipped table through a host of their own. The device slot is global, so the fixture empties
// it after a test. Joined words in Asian texts are compared using the no-break space defined here,
// written as its two UTF-8 bytes.
constexpr const char* kNbsp = "\xC2\xA0";

// Installing again replaces the earlier device, which lets one test pass through several
// languages.
void InstallDevice(const std::string& language, const std::string& region) {
  platform::DeviceProfile profile;
  profile.language = language;
  profile.region = region;
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Install(
      std::make_shared<platform::ProfileDevice>(profile));
}

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // The rows cover the edge cases: a key with no English, a key with English alone, and a key
    // that appears twice. The empty cells stand for missing translations.
    sdk->engine().resources().SetOverride(LocalizationManager::TableName,
                                          "key\ten\tja\tfr\n"
                                          "greet\tGood morning all\tおはよう ございます\tBonjour à tous\n"
                                          "only.en\tPlay now\t\t\n"
                                          "only.ja\t\tあ い\t\n"
                                          "twice\tfirst\t\t\n"
                                          "twice\tsecond\t\t\n");
  }
  ~LocalizationTest() override { Tidekit::Platform::ServiceSlot<Tidekit::Platform::IDeviceInfo>::Clear(); }
  LocalizationManager& Loc() { return LocalizationManager::Instance(); }
  Tidekit::testing::SdkTestHost sdk;
};

TEST(LocalizationLanguageTest, DeviceLanguageFromItsId) {
  // For Chinese the region or script decides: HK, TW and MO give the traditional form, CN or no
  // region the simplified one. Other languages lose their region, and case and the separator do
  // not matter.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"zh-HK", "zh-Hant"}, {"zh-TW", "zh-Hant"}, {"zh_MO", "zh-Hant"}, {"zh-Hant-TW", "zh-Hant"},
      {"zh-CN", "zh-Hans"}, {"zh", "zh-Hans"},    {"fr-CA", "fr"},      {"JA", "ja"},
  };
  for (auto [id, expected] : cases) EXPECT_EQ(LocalizationManager::DeviceLanguageFromId(id), expected) << id;
}

TEST_F(LocalizationTest, LanguageIsTheChoiceThenTheDeviceThenEnglish) {
  EXPECT_EQ(LocalizationManager::GetLanguage(), "en");  // no device
  InstallDevice("zh", "TW");
  EXPECT_EQ(LocalizationManager::GetLanguage(), "zh-Hant");
  // A region without a language is not used to guess one: FR gives English, not French.
  InstallDevice("", "FR");
  EXPECT_EQ(LocalizationManager::GetLanguage(), "en");
  LocalizationManager::SetSelectedLanguage("ja");
  EXPECT_EQ(LocalizationManager::GetLanguage(), "ja");
  // Drops the choice of ja, so the device is asked again; its language is still empty, which leads
  // back to English.
  LocalizationManager::ResetSelectedLanguage();
  EXPECT_EQ(LocalizationManager::GetLanguage(), "en");
}

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishAndAsianTextsKeepWordsTogether) {
  EXPECT_EQ(Loc().Get("greet", "fr"), "Bonjour à tous");
  EXPECT_EQ(Loc().Get("only.en", "fr"), "Play now");  // English, ordinary spaces
  EXPECT_EQ(Loc().Get("only.en", "ja"), "Play now");  // English text, English spaces
  EXPECT_EQ(Loc().Get("greet", "ja"), std::string("おはよう") + kNbsp + "ございます");
  EXPECT_EQ(Loc().Get("greet", "de"), "Good morning all");  // no column at all
  // When a key is repeated, the later row wins.
  EXPECT_EQ(Loc().Get("twice", "en"), "second");
  // With neither French nor English there is nothing to fall back to, so the text is empty and the
  // gap is logged.
  EXPECT_EQ(Loc().Get("only.ja", "fr"), "");
  EXPECT_TRUE(sdk->log().Contains("LocalizationManager: Values of Key [only.ja] must contain English(\"en\")."));
  // Without a language argument, Get follows the device.
  InstallDevice("ja", "JP");
  EXPECT_EQ(Loc().Get("greet"), std::string("おはよう") + kNbsp + "ございます");
}

TEST_F(LocalizationTest, GetValuesGivesEachLanguagesOwnTextAndKeepsTheCache) {
  InstallDevice("fr", "FR");
  // Read before GetValues so that the check after it can show that going through the other
  // languages left the cache alone.
  EXPECT_EQ(Loc().CachedLanguage(), "fr");
  const auto values = Loc().GetValues("greet");
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(values.at("en"), "Good morning all");
  EXPECT_EQ(values.at("ja"), std::string("おはよう") + kNbsp + "ございます");
  // The empty ja and fr cells are left out instead of being filled with the English text.
  EXPECT_EQ(Loc().GetValues("only.en").size(), 1u);
  EXPECT_EQ(Loc().CachedLanguage(), "fr");
  EXPECT_EQ(Loc().Get("greet"), "Bonjour à tous");
}

TEST(LocalizationLanguageTest, AsianSpacesOnlyForAsianLanguages) {
  EXPECT_EQ(LocalizationManager::ReplaceSpaceIfAsianLanguage("a b", "ko"), std::string("a") + kNbsp + "b");
  EXPECT_EQ(LocalizationManager::ReplaceSpaceIfAsianLanguage("a b", "zh-Hans"), std::string("a") + kNbsp + "b");
  EXPECT_EQ(LocalizationManager::ReplaceSpaceIfAsianLanguage("a b", "de"), "a b");
  EXPECT_EQ(LocalizationManager::ReplaceSpaceIfAsianLanguage("", "ja"), "");
}

// Every key a dialog uses has its text in all eight languages, and the
// consent texts contain the link texts so that the links can be tapped.
TEST(LocalizationTableTest, ShippedTableCoversEveryDialogKeyInEveryLanguage) {
  // No override is set on this host, so LoadText gives the shipped table.
  Tidekit::testing::SdkTestHost sdk;
  auto text = sdk->engine().resources().LoadText(LocalizationManager::TableName);
  ASSERT_TRUE(text);
  const auto table = Tidekit::TableData::CreateFromTsv(*text);
  const std::vector<std::string> header = table.lines.at(0);
  const std::vector<std::string> languages = {"en", "ja", "de", "fr", "es", "ko", "zh-Hans", "zh-Hant"};
  // The first header cell belongs to the key column and is skipped. The order of the languages is
  // compared too, so a moved column fails here.
  ASSERT_EQ(std::vector<std::string>(header.begin() + 1, header.end()), languages);
  using D = Tidekit::UI::TopDialogs;
  const std::vector<std::string> keys = {D::KeyForTermsOfService,
                                         D::KeyForPrivacyPolicy,
                                         D::KeyForCmpDescription,
                                         D::KeyForCmpAccept,
                                         D::KeyForBaseDesc,
                                         D::KeyForBaseAccept,
                                         D::KeyForUpdateDescription,
                                         D::KeyForUpdateButton,
                                         D::KeyForAttTitle,
                                         D::KeyForAttDescription,
                                         D::KeyForAttContinue,
                                         D::KeyForRateTitle,
                                         "tidekit.consent.cmp.reset.title",
                                         "tidekit.consent.cmp.reset.reset",
                                         "tidekit.consent.cmp.reset.cancel"};
  auto& loc = LocalizationManager::Instance();
  for (const std::string& lang : languages) {
    for (const std::string& key : keys) {
      // GetValues is used because Get would fall back to English and hide a missing translation.
      const auto values = loc.GetValues(key);
      EXPECT_TRUE(values.count(lang)) << key << " has no " << lang << " text";
    }
    for (const char* desc : {D::KeyForBaseDesc, D::KeyForCmpDescription}) {
      // The body and the link texts are both read with Get in the same language, so their spaces
      // are replaced in the same way and the search can match.
      const std::string body = loc.Get(desc, lang);
      EXPECT_NE(body.find(loc.Get(D::KeyForTermsOfService, lang)), std::string::npos) << desc << " " << lang;
      EXPECT_NE(body.find(loc.Get(D::KeyForPrivacyPolicy, lang)), std::string::npos) << desc << " " << lang;
    }
  }
}

// The content check's reading of a table: each fault at its line and
// character column; a table the loader reads well has none.
TEST(LocalizationTableTest, CheckTableNamesEachBadLineAtItsColumn) {
  // An empty line and a missing Japanese cell are both allowed; English is the one text a key must
  // have.
  EXPECT_TRUE(LocalizationManager::CheckTable("key\ten\tja\nhi\tHello\tこんにちは\n\nbye\tBye\t\n").empty());
  // Lines and columns count from 1, and a tab takes one column. In the row with three cells, "hi",
  // a tab, "Hi" and a tab fill columns 1 to 6, so the extra cell starts at 7.
  const struct {
    const char* text;
    int line, column;
    const char* what;
  } cases[] = {
      {"", 1, 1, "the table is empty"},
      {"key\tja\nhi\tやあ\n", 1, 1, "no English (\"en\") column"},
      {"key\ten\ten\nhi\tHi\tHo\n", 1, 8, "the language \"en\" is already column 1"},
      {"key\ten\t\nhi\tHi\t\n", 1, 8, "column 2 has no language id"},
      {"key\ten\nhi\tHi\textra\n", 2, 7, "the line has 3 cells; the header has 2"},
      {"key\ten\n\tHi\n", 2, 1, "a line with text has no key"},
      {"key\ten\tja\nhi\t\tやあ\n", 2, 4, "the key \"hi\" has no English text"},
      {"key\ten\nhi\n", 2, 3, "the key \"hi\" has no English text"},
      {"key\ten\nhi\tHi\nhi\tHo\n", 3, 1, "the key \"hi\" is already on line 2"},
      // The column counts characters: "é" is one, the bad byte is the fourth.
      {"key\ten\nhi\té\xff!\n", 2, 5, "not valid UTF-8"},
      {"key\ten\r\nhi\tHi\r\nho\xc3\x28\tHo\r\n", 3, 3, "not valid UTF-8"},  // a lead byte without its follower
      {"key\ten\nhi\t\xed\xa0\x80\n", 2, 4, "not valid UTF-8"},              // a surrogate
      {"key\ten\nhi\t\xc0\xaf\n", 2, 4, "not valid UTF-8"},                  // an overlong form
  };
  for (const auto& c : cases) {
    const auto problems = LocalizationManager::CheckTable(c.text);
    // Exactly one problem is expected, so a fault must not set off further reports; the assertion
    // also guards the index below.
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_EQ(problems[0].line, c.line) << c.text;
    EXPECT_EQ(problems[0].column, c.column) << c.text;
    // A part of the message is enough, so its wording may go on after the expected text.
    EXPECT_NE(problems[0].what.find(c.what), std::string::npos) << problems[0].what;
  }
}

TEST(LocalizationTableTest, TheShippedTablePassesTheCheck) {
  Tidekit::testing::SdkTestHost sdk;
  auto text = sdk->engine().resources().LoadText(LocalizationManager::TableName);
  ASSERT_TRUE(text);
  // A failure is added for each problem instead of stopping at the first, so one run lists all the
  // lines to correct.
  for (const auto& p : LocalizationManager::CheckTable(*text))
    ADD_FAILURE() << "line " << p.line << ", column " << p.column << ": " << p.what;
}

}  // namespace
