// The localization table "TideCommon_Localization" as the dialogs read it:
// the header's language columns, a key per row, a text per language with
// English as the fallback. Any table: no crash; a key's English text is the
// one its last row gives; a text in an Asian language has no plain spaces.
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/services/LocalizationManager.h"
#include "sdk/services/TableData.h"

using Tidekit::TableData;
using Tidekit::UI::LocalizationManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::NextInput();
  const std::string text(fuzzsupport::Text(data, size));
  engine::Resources& resources = fuzzsupport::Host().engine().resources();
  resources.ClearOverrides();
  resources.SetOverride(LocalizationManager::TableName, text);

  const TableData table = TableData::CreateFromTsv(text);
  (void)table.ToString();
  auto manager = LocalizationManager::Create();
  manager->Init();

  // Each key's English text: the last non-empty cell under an "en" header.
  std::map<std::string, std::string> english;
  std::vector<std::string> keys = {"tidekit.consent.terms", ""};
  const TableData::Row header = table.RowCount() > 0 ? table.lines[0] : TableData::Row{};
  for (int r = 1; r < table.RowCount(); ++r) {
    const TableData::Row& row = table.lines[r];
    if (row.empty() || row[0].empty()) continue;
    if (keys.size() < 24) keys.push_back(row[0]);
    for (size_t c = 1; c < row.size() && c < header.size(); ++c)
      if (header[c] == LocalizationManager::LanguageIdOfEnglish && !row[c].empty()) english[row[0]] = row[c];
  }

  for (const std::string& key : keys) {
    const std::string en = manager->Get(key, LocalizationManager::LanguageIdOfEnglish);
    auto it = english.find(key);
    fuzzsupport::Require(en == (it == english.end() ? std::string() : it->second),
                         "the English text of a key is not its table's: " + key);
    for (const char* lang : {"ja", "fr", "zh-Hant", "xx"}) {
      const std::string t = manager->Get(key, lang);
      if (LocalizationManager::IsAsianLanguage(lang) && !t.empty() && t != en)
        fuzzsupport::Require(t.find(' ') == std::string::npos, "an Asian text kept a plain space");
    }
    (void)manager->GetValues(key);
  }
  return 0;
}
