/*
 * Chooses the user's language and serves texts by key from a tab-separated table. Init sets
 * cachedLanguage_ and then calls LoadDefault, which uses it as a filter: only that language and
 * English go into cache_. Get works out the language, has SwitchCachedLanguage read it in if
 * needed, and falls back to English. The user's choice lives in the preferences, not in the
 * object, so the static language methods work without Init. CheckTable stands apart: it parses the
 * same format but only reports problems and leaves the cache alone.
 */
#include "sdk/services/LocalizationManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/platform/IDeviceInfo.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/TableData.h"

namespace Tidekit::UI {
namespace {

constexpr std::array<const char*, 8> kLanguages = {"en", "ja", "de", "fr", "es", "ko", "zh-Hans", "zh-Hant"};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The offset of the first byte of `text` that is not well-formed UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included), or
// npos.
size_t FirstBadUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // 0xC0 and 0xC1 are left out, as they could only begin overlong forms of ASCII characters.
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
      // give a surrogate.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
      // pass U+10FFFF.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    for (int k = 1; k <= more; ++k) {
      // A sequence cut off by the end of the text is reported at its first byte, like one with a
      // bad later byte.
      if (i + k >= text.size()) return i;
      const unsigned char b = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return i;
    }
    i += static_cast<size_t>(more) + 1;
  }
  return std::string_view::npos;
}

// The character column (from 1) of cell `cell` of `cells`, or of the byte
// `offset` within that cell: the cells before it and their TABs come first.
int LocalizationCellColumn(const TableData::Row& cells, size_t cell, size_t offset = 0) {
  // For the cells "ab", "é" and "x", cell 2 is at 1 + (2 + 1) + (1 + 1) = 6. A `cell` equal to the
  // number of cells gives the column after one more TAB.
  int column = 1;
  auto characters = [](std::string_view t) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; leaving them out counts each character
    // once.
    for (char ch : t) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return n;
  };
  for (size_t i = 0; i < cell && i < cells.size(); ++i) column += characters(cells[i]) + 1;
  if (cell < cells.size()) column += characters(std::string_view(cells[cell]).substr(0, offset));
  return column;
}

}  // namespace

// Nothing is read from the JSON; the language and the texts come from Init.
void from_json(const nlohmann::json&, LocalizationManager&) {}

std::vector<LocalizationManager::TableProblem> LocalizationManager::CheckTable(std::string_view text) {
  std::vector<TableProblem> problems;
  const TableData table = TableData::CreateFromTsv(text);
  // Returns here because the code below takes the first line as the header.
  if (table.RowCount() == 0) return {{1, 1, "the table is empty"}};
  // This pass covers the whole table first, so encoding problems come before the others in the
  // result, which is not sorted by line. Each cell reports at most its first bad byte.
  for (size_t row = 0; row < table.lines.size(); ++row) {
    const TableData::Row& cells = table.lines[row];
    for (size_t cell = 0; cell < cells.size(); ++cell) {
      if (size_t bad = FirstBadUtf8(cells[cell]); bad != std::string_view::npos) {
        // Built in place: g++ 12 at -O3 misreads the move of a braced
        // temporary into the vector here.
        TableProblem& p = problems.emplace_back();
        p.line = static_cast<int>(row) + 1;
        p.column = LocalizationCellColumn(cells, cell, bad);
        p.what = "the text is not valid UTF-8";
      }
    }
  }
  const TableData::Row& header = table.lines.front();
  if (header[0].empty()) problems.emplace_back().what = "the header's first cell must name the key column";
  // Maps each language to its first column; emplace keeps that entry when the id repeats, so the
  // message can name it. Columns count from 0 here, the key column being 0.
  std::map<std::string, size_t> languages;
  for (size_t col = 1; col < header.size(); ++col) {
    if (header[col].empty()) {
      problems.push_back(
          {1, LocalizationCellColumn(header, col), "column " + std::to_string(col) + " has no language id"});
    } else if (auto [it, added] = languages.emplace(header[col], col); !added) {
      problems.push_back({1, LocalizationCellColumn(header, col),
                          "the language \"" + header[col] + "\" is already column " + std::to_string(it->second)});
    }
  }
  const auto english = languages.find(LanguageIdOfEnglish);
  // Reported once; the check for English text in each row is then skipped.
  if (english == languages.end()) problems.push_back({1, 1, "the header has no English (\"en\") column"});
  std::map<std::string, size_t> keys;
  for (size_t row = 1; row < table.lines.size(); ++row) {
    const TableData::Row& cells = table.lines[row];
    const int line = static_cast<int>(row) + 1;
    const bool blank = cells.size() == 1 && cells[0].empty();
    if (blank) continue;  // an empty line holds nothing
    // Reported at the first surplus cell, and the line still goes through the checks below.
    if (cells.size() > header.size())
      problems.push_back(
          {line, LocalizationCellColumn(cells, header.size()),
           "the line has " + std::to_string(cells.size()) + " cells; the header has " + std::to_string(header.size())});
    if (cells[0].empty()) {
      problems.push_back({line, 1, "a line with text has no key"});
      // The remaining checks need a key.
      continue;
    }
    if (auto [it, added] = keys.emplace(cells[0], row); !added)
      problems.push_back(
          {line, 1, "the key \"" + cells[0] + "\" is already on line " + std::to_string(it->second + 1)});
    // The length is tested before the cell is read. A line holding just "key" is too short for the
    // English column and is reported at column 4, right after its text.
    if (english != languages.end() && (english->second >= cells.size() || cells[english->second].empty())) {
      // The empty cell, or the end of a line too short to have one.
      const int column = english->second < cells.size() ? LocalizationCellColumn(cells, english->second)
                                                        : LocalizationCellColumn(cells, cells.size()) - 1;
      problems.push_back({line, column, "the key \"" + cells[0] + "\" has no English text"});
    }
  }
  return problems;
}

void LocalizationManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
  // Must come before LoadDefault, which loads only this language and English.
  cachedLanguage_ = GetLanguage();
  LoadDefault();
}

std::string LocalizationManager::GetLanguage() {
  std::string lang = GetSelectedLanguage();
  if (lang.empty()) lang = GetDeviceLanguage();
  if (lang.empty()) lang = LanguageIdOfEnglish;
  return lang;
}

std::string LocalizationManager::DeviceLanguageFromId(std::string_view languageId) {
  const size_t cut = languageId.find_first_of("-_");
  // Without a separator, `cut` is npos and the whole id is taken. "fr-CA" gives "fr"; "zh_TW"
  // gives "zh" and goes on to the search for a region, which finds TW and returns "zh-Hant".
  std::string language = Lower(languageId.substr(0, cut));
  if (language.rfind(LanguageIdOfZh, 0) != 0) return language;
  const std::string id = Upper(languageId);
  for (const char* traditional : {"HK", "TW", "MO"})
    if (id.find(traditional) != std::string::npos) return LanguageIdOfZhHant;
  return LanguageIdOfZhHans;
}

std::string LocalizationManager::GetDeviceLanguage() {
  auto device = Platform::ServiceSlot<Platform::IDeviceInfo>::Get();
  if (!device) return "";
  std::string id = device->LanguageCode();
  if (id.empty()) return "";
  // A bare language code takes the device's region to make the full id.
  if (id.find_first_of("-_") == std::string::npos) {
    // The region matters for Chinese: "zh" with region "TW" becomes "zh-TW" and then "zh-Hant".
    const std::string region = device->RegionCode();
    if (!region.empty()) id += "-" + region;
  }
  return DeviceLanguageFromId(id);
}

std::string LocalizationManager::GetSelectedLanguage() {
  return engine::PlayerPrefs::Current().GetString(PrefsKeyForSelectedLanguage, "");
}

// Leaves the cache alone. The next Get without a language reads the new choice through GetLanguage
// and loads it then.
void LocalizationManager::SetSelectedLanguage(const std::string& lang) {
  auto& prefs = engine::PlayerPrefs::Current();
  prefs.SetString(PrefsKeyForSelectedLanguage, lang);
  prefs.Save();
}

void LocalizationManager::ResetSelectedLanguage() {
  engine::PlayerPrefs::Current().DeleteKey(PrefsKeyForSelectedLanguage);
}

// Adds to cache_ without clearing it, so languages loaded earlier stay. If the table is missing,
// the cache keeps what it had.
void LocalizationManager::LoadDefault() {
  auto text = engine::Resources::Current().LoadText(TableName);
  if (!text) {
    engine::Log::Error(std::string("LocalizationManager: the table \"") + TableName + "\" is missing.");
    return;
  }
  const TableData table = TableData::CreateFromTsv(*text);
  if (table.RowCount() == 0) return;
  const TableData::Row& header = table.lines.front();
  for (size_t row = 1; row < table.lines.size(); ++row) {
    const TableData::Row& cells = table.lines[row];
    if (cells.empty() || cells[0].empty()) continue;
    // Stops at the shorter of line and header: a short line just lacks the later languages, and
    // surplus cells have no language to go to.
    for (size_t col = 1; col < cells.size() && col < header.size(); ++col) {
      const std::string& lang = header[col];
      // Empty cells are not stored, so Get finds no entry and falls back to English.
      if (cells[col].empty() || (lang != cachedLanguage_ && lang != LanguageIdOfEnglish)) continue;
      cache_[lang][cells[0]] = cells[col];
    }
  }
}

bool LocalizationManager::SwitchCachedLanguage(const std::string& lang) {
  // English is read by each load and other cached languages are still in cache_, so neither needs
  // the table again. cachedLanguage_ stays as it was too.
  if (lang == LanguageIdOfEnglish || cache_.count(lang)) return false;
  cachedLanguage_ = lang;
  LoadDefault();
  // A language the table has no column for is remembered as looked up.
  cache_[lang];
  return true;
}

std::string LocalizationManager::Get(const std::string& key, const std::string& langIn) {
  std::string lang = langIn.empty() ? GetLanguage() : langIn;
  if (lang != cachedLanguage_ && lang != LanguageIdOfEnglish) SwitchCachedLanguage(lang);
  std::string text;
  // Returns a pointer into cache_, with null for a missing text; it stays valid because nothing
  // below changes the cache.
  auto find = [&](const std::string& l) -> const std::string* {
    auto byLang = cache_.find(l);
    if (byLang == cache_.end()) return nullptr;
    auto it = byLang->second.find(key);
    return it == byLang->second.end() ? nullptr : &it->second;
  };
  if (const std::string* t = find(lang)) {
    text = *t;
  } else if (const std::string* en = find(LanguageIdOfEnglish)) {
    text = *en;
    // An English fallback keeps its ordinary spaces even when an Asian language was asked for.
    lang = LanguageIdOfEnglish;
  } else {
    engine::Log::Error("LocalizationManager: Values of Key [" + key + "] must contain English(\"en\").");
    return "";
  }
  return IsAsianLanguage(lang) ? ReplaceToAsianSpace(text) : text;
}

std::map<std::string, std::string> LocalizationManager::GetValues(const std::string& key) {
  const std::string previous = cachedLanguage_;
  std::map<std::string, std::string> values;
  for (const char* lang : kLanguages) {
    // Only a language that has its own text counts (no English fallback).
    SwitchCachedLanguage(lang);
    auto byLang = cache_.find(lang);
    if (byLang != cache_.end() && byLang->second.count(key)) values[lang] = Get(key, lang);
  }
  // Set directly, because SwitchCachedLanguage returns at once for a language that is already in
  // cache_.
  cachedLanguage_ = previous;
  LoadDefault();
  return values;
}

bool LocalizationManager::IsAsianLanguage(std::string_view lang) {
  // The prefix test accepts "zh" as well as "zh-Hans" and "zh-Hant".
  return lang == LanguageIdOfJapanese || lang == LanguageIdOfKorean || lang.rfind(LanguageIdOfZh, 0) == 0;
}

std::string LocalizationManager::ReplaceToAsianSpace(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte works because a space byte never occurs inside a multi-byte UTF-8
  // character. Each space grows from one byte to two, so "a b" takes 4.
  for (char c : text) {
    if (c == ' ')
      out += NoBreakSpace;
    else
      out += c;
  }
  return out;
}

std::string LocalizationManager::ReplaceSpaceIfAsianLanguage(const std::string& origin, const std::string& lang) {
  if (origin.empty()) return origin;
  return IsAsianLanguage(lang.empty() ? GetLanguage() : lang) ? ReplaceToAsianSpace(origin) : origin;
}

}  // namespace Tidekit::UI
