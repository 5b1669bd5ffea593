#pragma once
// LocalizationManager: the user's language and the texts of the SDK's
// dialogs by key, from the tab-separated table "TideCommon_Localization"
// (assets/text/TideCommon_Localization.tsv). Row 0 is the header: column 0
// names the key column, the others are language ids; each further row is a
// key and its text per language (an empty cell: no text there). A missing
// text falls back to English; a key without English text is an error and
// reads as "".
//
// Only English and the current language are kept loaded; asking for another
// language reads the table again and adds it. Texts of Asian languages get
// no-break spaces, so that lines break only where the language allows.
// A settings object (assets/Settings/LocalizationManager.json). Main thread.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"

namespace Tidekit::UI {

class LocalizationManager final : public SettingsObject<LocalizationManager> {
 public:
  static constexpr std::string_view ClassName = "LocalizationManager";
  static constexpr const char* TableName = "TideCommon_Localization";
  static constexpr const char* PrefsKeyForSelectedLanguage = "LocalizationManager.SelectedLanguage";
  static constexpr const char* LanguageIdOfEnglish = "en";
  static constexpr const char* LanguageIdOfJapanese = "ja";
  static constexpr const char* LanguageIdOfGerman = "de";
  static constexpr const char* LanguageIdOfFrench = "fr";
  static constexpr const char* LanguageIdOfSpanish = "es";
  static constexpr const char* LanguageIdOfKorean = "ko";
  static constexpr const char* LanguageIdOfZh = "zh";
  static constexpr const char* LanguageIdOfZhHans = "zh-Hans";
  static constexpr const char* LanguageIdOfZhHant = "zh-Hant";
  /// U+00A0 in UTF-8.
  static constexpr std::string_view NoBreakSpace = "\xC2\xA0";

  /// Once: the current language, then the table.
  void Init() override;

  /// The selected language when one is stored, else the device's, else "en".
  [[nodiscard]] static std::string GetLanguage();
  /// The device's two-letter language; Chinese as "zh-Hant" (Hong Kong,
  /// Taiwan, Macao) or "zh-Hans". Empty when the device does not tell.
  [[nodiscard]] static std::string GetDeviceLanguage();
  /// The same from a language id ("fr", "fr-CA", "zh-HK", "zh_TW").
  [[nodiscard]] static std::string DeviceLanguageFromId(std::string_view languageId);
  [[nodiscard]] static std::string GetSelectedLanguage();
  /// Stores the choice in the plain preferences at once.
  static void SetSelectedLanguage(const std::string& lang);
  static void ResetSelectedLanguage();

  /// The text of `key` in `lang` (empty: the current language), else in
  /// English, else "" with an error logged.
  std::string Get(const std::string& key, const std::string& lang = "");
  /// The key's text in each of en, ja, de, fr, es, ko, zh-Hans, zh-Hant that
  /// has one. The loaded languages are as before afterwards.
  std::map<std::string, std::string> GetValues(const std::string& key);

  [[nodiscard]] static bool IsAsianLanguage(std::string_view lang);
  /// Spaces become no-break spaces when `lang` (empty: the current
  /// language) is Asian; an empty text stays as it is.
  [[nodiscard]] static std::string ReplaceSpaceIfAsianLanguage(const std::string& origin, const std::string& lang = "");
  [[nodiscard]] static std::string ReplaceToAsianSpace(const std::string& text);

  /// A fault of a localization table's text, at its line and column (from
  /// 1, the column in characters).
  struct TableProblem {
    int line = 1;
    int column = 1;
    std::string what;
  };
  /// What is wrong with a table's text, line by line: a header without an
  /// "en" column or with an empty or repeated language id; a line with text
  /// but no key, more cells than the header, bytes that are not UTF-8, a
  /// key given twice, or a key without English text. The loader reads such
  /// a table as well as it can; the content check refuses it.
  [[nodiscard]] static std::vector<TableProblem> CheckTable(std::string_view text);

  /// Reads the table again for English and the cached language.
  void LoadDefault();
  /// Makes `lang` the cached language and reads it in; false (nothing
  /// changes) when it is cached already or English.
  bool SwitchCachedLanguage(const std::string& lang);

  [[nodiscard]] const std::string& CachedLanguage() const { return cachedLanguage_; }
  [[nodiscard]] const std::map<std::string, std::map<std::string, std::string>>& cache() const { return cache_; }

  friend void from_json(const nlohmann::json& j, LocalizationManager& m);

 private:
  std::string cachedLanguage_;
  std::map<std::string, std::map<std::string, std::string>> cache_;
};

/// The manager's Asian-space operations as text helpers.
struct StringExtensions {
  [[nodiscard]] static std::string ReplaceToAsianSpace(const std::string& text) {
    return LocalizationManager::ReplaceToAsianSpace(text);
  }
  [[nodiscard]] static std::string ReplaceSpaceIfAsianLanguage(const std::string& text, const std::string& lang = "") {
    return LocalizationManager::ReplaceSpaceIfAsianLanguage(text, lang);
  }
};

}  // namespace Tidekit::UI
