#pragma once
// IOUtility::EncryptedPrefs: the preference-style store of every saved value
// of the game and the SDK. Each key and each value is encrypted with the
// preference cipher and kept in the key-value store "PlayerPrefsKVS"
// (<data dir>/ObjectStorage/PlayerPrefsKVS). Values are texts: numbers in
// their invariant form, booleans "1"/"0", objects as the JSON of their
// fields. Reads also find values of earlier versions in the plain
// preferences (encrypted or plain) and move them into the store.
//
// DeleteExceptSettings keeps the SDK's own records: every manager whose
// record must survive registers a write-back (RegisterSettingsRecord) when
// it starts; they run in the fixed order of SettingsRecord.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tidekit::Storage {
class Enc;
class KeyValueStore;
}  // namespace Tidekit::Storage

namespace Tidekit::IOUtility {

/// The records DeleteExceptSettings writes back, in the order it does.
enum class SettingsRecord {
  AnalyticsManager = 0,
  AttributionEventLog = 1,
  Consent = 2,
  UserData = 3,
  Achievements = 4,
  Skins = 5,
  AdData = 6,
};

class EncryptedPrefs {
 public:
  static constexpr std::string_view StoreName = "PlayerPrefsKVS";
  static constexpr std::string_view TrueString = "1";
  static constexpr std::string_view FalseString = "0";

  // Set: encrypted key and value into the store (written at once unless
  // inside SetMultiKeysScope). An empty key is ignored.
  static void SetEncryptedInt(std::string_view key, int value);
  static void SetEncryptedFloat(std::string_view key, float value);
  static void SetEncryptedDouble(std::string_view key, double value);
  static void SetEncryptedBool(std::string_view key, bool value);
  static void SetEncryptedString(std::string_view key, std::string_view value);
  template <class T>
  static void SetEncryptedObject(std::string_view key, const T& value) {
    SetEncryptedString(key, ToJsonText(nlohmann::json(value)));
  }

  // Save: the set, then Save(). False when the store could not be written.
  static bool SaveEncryptedInt(std::string_view key, int value);
  static bool SaveEncryptedFloat(std::string_view key, float value);
  static bool SaveEncryptedDouble(std::string_view key, double value);
  static bool SaveEncryptedBool(std::string_view key, bool value);
  static bool SaveEncryptedString(std::string_view key, std::string_view value);
  template <class T>
  static bool SaveEncryptedObject(std::string_view key, const T& value) {
    SetEncryptedObject(key, value);
    return Save();
  }

  /// Commits the store (the plain preferences hand every change over at
  /// once): the snapshot goes to the writer's thread, the caller does not
  /// wait for the disk. False when the store's last write failed.
  static bool Save();
  /// Commits, then waits until the store and the plain preferences are on
  /// disk: what was saved before it survives a crash. False when a write
  /// failed.
  static bool Flush();

  // Load: the decrypted value, or `defaultValue` when there is none or it
  // does not decrypt or parse.
  [[nodiscard]] static std::string LoadEncryptedString(std::string_view key, std::string_view defaultValue = "");
  [[nodiscard]] static int LoadEncryptedInt(std::string_view key, int defaultValue = 0);
  [[nodiscard]] static float LoadEncryptedFloat(std::string_view key, float defaultValue = 0);
  [[nodiscard]] static double LoadEncryptedDouble(std::string_view key, double defaultValue = 0);
  /// True exactly when the stored text is "1"; an empty or missing value
  /// gives `defaultValue`.
  [[nodiscard]] static bool LoadEncryptedBool(std::string_view key, bool defaultValue = false);
  /// The object from its JSON; nothing when missing or unreadable.
  template <class T>
  [[nodiscard]] static std::optional<T> LoadEncryptedObject(std::string_view key) {
    std::string text = LoadEncryptedString(key, "");
    if (text.empty()) return std::nullopt;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    try {
      T obj{};
      from_json(j, obj);
      return obj;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // Load, then save what was loaded, so a value found in an older place
  // stays in the store.
  static int LoadAndSaveEncryptedInt(std::string_view key, int defaultValue = 0);
  static float LoadAndSaveEncryptedFloat(std::string_view key, float defaultValue = 0);
  static bool LoadAndSaveEncryptedBool(std::string_view key, bool defaultValue = false);
  static std::string LoadAndSaveEncryptedString(std::string_view key, std::string_view defaultValue = "");

  [[nodiscard]] static bool HasEncryptedKey(std::string_view key);
  static void DeleteEncryptedKey(std::string_view key);

  /// Clears the plain preferences and every entry of the store.
  static void DeleteAll();
  /// Clears as DeleteAll, then writes back the registered SDK records in
  /// the order of SettingsRecord; the store goes from before to after in
  /// one write, so a kill never leaves it without the records.
  static void DeleteExceptSettings();
  /// Registers the write-back of a record (replacing an earlier one of the
  /// same record). A manager registers when it starts.
  static void RegisterSettingsRecord(SettingsRecord record, std::function<void()> writeBack);
  static void UnregisterSettingsRecord(SettingsRecord record);

  /// Runs `action` with the store writing once at its end.
  static void SetMultiKeysScope(const std::function<void()>& action);

  /// The store under the current data directory.
  [[nodiscard]] static Storage::KeyValueStore& Store();
  [[nodiscard]] static const Storage::Enc& enc();

 private:
  static std::string ToJsonText(const nlohmann::json& j);
};

}  // namespace Tidekit::IOUtility
