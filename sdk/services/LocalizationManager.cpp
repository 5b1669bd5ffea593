#include "sdk/services/LocalizationManager.h"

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
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void from_json(const nlohmann::json&, LocalizationManager&) {}

void LocalizationManager::Init() {
  if (isInitialized) return;
  isInitialized = true;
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
  const std::string language = Lower(languageId.substr(0, cut));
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
    const std::string region = device->RegionCode();
    if (!region.empty()) id += "-" + region;
  }
  return DeviceLanguageFromId(id);
}

std::string LocalizationManager::GetSelectedLanguage() {
  return engine::PlayerPrefs::Current().GetString(PrefsKeyForSelectedLanguage, "");
}

void LocalizationManager::SetSelectedLanguage(const std::string& lang) {
  auto& prefs = engine::PlayerPrefs::Current();
  prefs.SetString(PrefsKeyForSelectedLanguage, lang);
  prefs.Save();
}

void LocalizationManager::ResetSelectedLanguage() { engine::PlayerPrefs::Current().DeleteKey(PrefsKeyForSelectedLanguage); }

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
    for (size_t col = 1; col < cells.size() && col < header.size(); ++col) {
      const std::string& lang = header[col];
      if (cells[col].empty() || (lang != cachedLanguage_ && lang != LanguageIdOfEnglish)) continue;
      cache_[lang][cells[0]] = cells[col];
    }
  }
}

bool LocalizationManager::SwitchCachedLanguage(const std::string& lang) {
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
  cachedLanguage_ = previous;
  LoadDefault();
  return values;
}

bool LocalizationManager::IsAsianLanguage(std::string_view lang) {
  return lang == LanguageIdOfJapanese || lang == LanguageIdOfKorean || lang.rfind(LanguageIdOfZh, 0) == 0;
}

std::string LocalizationManager::ReplaceToAsianSpace(const std::string& text) {
  std::string out;
  out.reserve(text.size());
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
