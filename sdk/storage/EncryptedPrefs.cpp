/*
 * Stores settings as encrypted text under encrypted keys, with typed setters and getters that all
 * pass through SetEncryptedString and LoadEncryptedString. Because the cipher gives the same
 * output for the same key text, the encrypted key itself serves as the lookup key in the store. A
 * load that misses the store tries the engine's plain preferences and copies what it finds into
 * the store. The write-back table lets a wipe restore selected records within a single store
 * write.
 */
#include "sdk/storage/EncryptedPrefs.h"

#include <array>
#include <charconv>

#include "engine/app/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/Enc.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/StoreSecrets.h"
#include "util/NumberText.h"

namespace Tidekit::IOUtility {
namespace {

// Must equal the number of SettingsRecord values, since the enum value is used directly as the
// index: AdData is 6, so there are 7 slots.
constexpr size_t kRecordCount = 7;
std::array<std::function<void()>, kRecordCount> gWriteBacks;

// The static flag makes the reset register once, however many records are registered. The reset
// empties the slots, dropping the callbacks and whatever they captured.
void RegisterPrefsReset() {
  static const bool registered = [] {
    static int key;
    ProcessStatics::Register(&key, [] {
      for (auto& w : gWriteBacks) w = nullptr;
    });
    return true;
  }();
  (void)registered;
}

// Null while no engine exists; callers then work with the encrypted store alone.
engine::PlayerPrefs* PlainPrefs() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? &e->prefs() : nullptr;
}

// Accepts surrounding blanks and one leading plus, then demands that the number use up the whole
// text: " +12 " gives 12, while "12px", an empty text or an out-of-range number gives the default.
template <class T>
T ParseOr(const std::string& text, T defaultValue) {
  std::string_view s(text);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T value{};
  auto [end, ec] = OstrinUtilities::FromChars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return defaultValue;
  return value;
}

}  // namespace

// Built on first use and kept, so the key derivation runs once per process. Every key and value
// must go through this one cipher, or lookups by encrypted key would miss.
const Storage::Enc& EncryptedPrefs::enc() {
  static const Storage::Enc cipher(Storage::Secrets::PrefsPassphrase(), Storage::Secrets::PrefsSalt());
  return cipher;
}

Storage::KeyValueStore& EncryptedPrefs::Store() { return Storage::KeyValueStore::Get(std::string(StoreName)); }

// Compact output. The replace handler puts U+FFFD in place of invalid UTF-8, where the default
// handler would throw.
std::string EncryptedPrefs::ToJsonText(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EncryptedPrefs::SetEncryptedString(std::string_view key, std::string_view value) {
  if (key.empty()) return;
  const Storage::Enc& e = enc();
  Store().Set(e.EncryptString(key), std::string_view(e.EncryptString(value)));
}

void EncryptedPrefs::SetEncryptedInt(std::string_view key, int value) {
  SetEncryptedString(key, OstrinUtilities::NumberToText(value));
}
void EncryptedPrefs::SetEncryptedFloat(std::string_view key, float value) {
  SetEncryptedString(key, OstrinUtilities::NumberToText(value));
}
void EncryptedPrefs::SetEncryptedDouble(std::string_view key, double value) {
  SetEncryptedString(key, OstrinUtilities::NumberToText(value));
}
void EncryptedPrefs::SetEncryptedBool(std::string_view key, bool value) {
  SetEncryptedString(key, value ? TrueString : FalseString);
}

// Outside a scope the set has already written the store, so Save mainly reports how writes stand.
// Inside SetMultiKeysScope it returns true before anything is written. An empty key stores
// nothing, yet the result is still that of Save.
bool EncryptedPrefs::SaveEncryptedInt(std::string_view key, int value) {
  SetEncryptedInt(key, value);
  return Save();
}
bool EncryptedPrefs::SaveEncryptedFloat(std::string_view key, float value) {
  SetEncryptedFloat(key, value);
  return Save();
}
bool EncryptedPrefs::SaveEncryptedDouble(std::string_view key, double value) {
  SetEncryptedDouble(key, value);
  return Save();
}
bool EncryptedPrefs::SaveEncryptedBool(std::string_view key, bool value) {
  SetEncryptedBool(key, value);
  return Save();
}
bool EncryptedPrefs::SaveEncryptedString(std::string_view key, std::string_view value) {
  SetEncryptedString(key, value);
  return Save();
}

bool EncryptedPrefs::Save() { return Store().Save(); }

bool EncryptedPrefs::Flush() {
  bool ok = Store().Flush();
  // The call stands left of && so the plain preferences are flushed even when the store has
  // failed.
  if (engine::PlayerPrefs* prefs = PlainPrefs()) ok = prefs->Flush() && ok;
  return ok;
}

std::string EncryptedPrefs::LoadEncryptedString(std::string_view key, std::string_view defaultValue) {
  const Storage::Enc& e = enc();
  const std::string k = e.EncryptString(key);
  Storage::KeyValueStore& store = Store();
  // An entry in the store settles the matter: if it is empty or does not decrypt, the default is
  // returned and the older places are not tried.
  if (const std::string* stored = store.Find(k)) {
    if (stored->empty()) return std::string(defaultValue);
    auto plain = e.DecryptString(*stored);
    return plain ? *plain : std::string(defaultValue);
  }
  engine::PlayerPrefs* prefs = PlainPrefs();
  if (!prefs) return std::string(defaultValue);
  // Earlier versions kept encrypted values in the plain preferences...
  std::string old = prefs->GetString(k, "");
  if (!old.empty()) {
    auto plain = e.DecryptString(old);
    if (plain) {
      // The old text was made with the same cipher, so it is copied as it stands. Later loads find
      // it in the store and no longer reach the plain preferences.
      store.Set(k, std::string_view(old));
      return *plain;
    }
  }
  // ...and before that plain values under the plain key.
  std::string plainOld = prefs->GetString(std::string(key), "");
  if (!plainOld.empty()) {
    store.Set(k, std::string_view(e.EncryptString(plainOld)));
    return plainOld;
  }
  return std::string(defaultValue);
}

// The default travels through the string load as text and is parsed back; ParseOr falls back to it
// again when a stored text is not a number.
int EncryptedPrefs::LoadEncryptedInt(std::string_view key, int defaultValue) {
  return ParseOr(LoadEncryptedString(key, OstrinUtilities::NumberToText(defaultValue)), defaultValue);
}
float EncryptedPrefs::LoadEncryptedFloat(std::string_view key, float defaultValue) {
  return ParseOr(LoadEncryptedString(key, OstrinUtilities::NumberToText(defaultValue)), defaultValue);
}
double EncryptedPrefs::LoadEncryptedDouble(std::string_view key, double defaultValue) {
  return ParseOr(LoadEncryptedString(key, OstrinUtilities::NumberToText(defaultValue)), defaultValue);
}
bool EncryptedPrefs::LoadEncryptedBool(std::string_view key, bool defaultValue) {
  std::string text = LoadEncryptedString(key, "");
  if (text.empty()) return defaultValue;
  // Any other non-empty text, even "true", reads as false and not as the default.
  return text == TrueString;
}

// Saves unconditionally, so a missing or unreadable value is replaced by the default in the store.
int EncryptedPrefs::LoadAndSaveEncryptedInt(std::string_view key, int defaultValue) {
  int v = LoadEncryptedInt(key, defaultValue);
  SaveEncryptedInt(key, v);
  return v;
}
float EncryptedPrefs::LoadAndSaveEncryptedFloat(std::string_view key, float defaultValue) {
  float v = LoadEncryptedFloat(key, defaultValue);
  SaveEncryptedFloat(key, v);
  return v;
}
bool EncryptedPrefs::LoadAndSaveEncryptedBool(std::string_view key, bool defaultValue) {
  bool v = LoadEncryptedBool(key, defaultValue);
  SaveEncryptedBool(key, v);
  return v;
}
std::string EncryptedPrefs::LoadAndSaveEncryptedString(std::string_view key, std::string_view defaultValue) {
  std::string v = LoadEncryptedString(key, defaultValue);
  SaveEncryptedString(key, v);
  return v;
}

// Looks only in the store; a value still in the plain preferences is not seen until a load has
// moved it.
bool EncryptedPrefs::HasEncryptedKey(std::string_view key) { return Store().HasKey(enc().EncryptString(key)); }

void EncryptedPrefs::DeleteEncryptedKey(std::string_view key) { Store().Remove(enc().EncryptString(key)); }

void EncryptedPrefs::DeleteAll() {
  // The plain preferences must go too, or the next load would bring old values back into the
  // store.
  if (engine::PlayerPrefs* prefs = PlainPrefs()) prefs->DeleteAll();
  Store().RemoveAll();
}

void EncryptedPrefs::DeleteExceptSettings() {
  if (engine::PlayerPrefs* prefs = PlainPrefs()) prefs->DeleteAll();
  Storage::KeyValueStore& store = Store();
  // Write-backs run after everything is erased, so they have to write from what they hold in
  // memory; loading here would find nothing. The scope holds back the write until the last one is
  // done.
  store.SetMultiKeysScope([&] {
    store.RemoveAll();
    auto writeBacks = gWriteBacks;  // a write-back may register again
    for (auto& w : writeBacks)
      if (w) w();
  });
}

void EncryptedPrefs::RegisterSettingsRecord(SettingsRecord record, std::function<void()> writeBack) {
  RegisterPrefsReset();
  gWriteBacks[static_cast<size_t>(record)] = std::move(writeBack);
}

// An emptied slot is skipped by DeleteExceptSettings. Unregister before anything the callback
// refers to is destroyed.
void EncryptedPrefs::UnregisterSettingsRecord(SettingsRecord record) {
  gWriteBacks[static_cast<size_t>(record)] = nullptr;
}

void EncryptedPrefs::SetMultiKeysScope(const std::function<void()>& action) { Store().SetMultiKeysScope(action); }

}  // namespace Tidekit::IOUtility
