#pragma once
// KeyValueStore: a named dictionary of texts kept as one object of an
// ObjectStorage (the file is named after the store). On disk it is the JSON
// {"keys": [...], "values": [...]}: two parallel lists in the dictionary's
// order. With AutoSave on, every change rewrites the file at once;
// SetMultiKeysScope groups several changes into one write. Entries keep the
// order in which their keys were first added. Main thread only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/storage/ObjectStorage.h"

namespace Tidekit::Storage {

class KeyValueStore {
 public:
  /// The store of that name in the default repository: created and loaded
  /// on the first request, the same store afterwards.
  [[nodiscard]] static KeyValueStore& Get(const std::string& name);

  KeyValueStore(std::string key, ObjectStorage storage);

  bool AutoSave = true;

  [[nodiscard]] bool HasKey(std::string_view key) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const;
  [[nodiscard]] double GetDouble(std::string_view key, double defaultValue = 0) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue = false) const;
  /// The stored text, or nothing when the key is missing.
  [[nodiscard]] const std::string* Find(std::string_view key) const;

  /// Stores the value's text ("True"/"False" for booleans, invariant
  /// shortest round-trip text for numbers), marks the store dirty and saves
  /// when AutoSave is on.
  void Set(std::string_view key, std::string_view value);
  void Set(std::string_view key, const char* value) { Set(key, std::string_view(value)); }
  void Set(std::string_view key, const std::string& value) { Set(key, std::string_view(value)); }
  void Set(std::string_view key, int value);
  void Set(std::string_view key, long long value);
  void Set(std::string_view key, float value);
  void Set(std::string_view key, double value);
  void Set(std::string_view key, bool value);

  void Remove(std::string_view key);
  void RemoveAll();

  /// Runs `action` with AutoSave off and saves once at the end; explicit
  /// saves inside the scope wait for its end too, so the file goes from the
  /// state before to the state after in one write. Scopes nest.
  void SetMultiKeysScope(const std::function<void()>& action);

  /// Writes the store when dirty. False (still dirty, error logged) when the
  /// file could not be written.
  bool Save();
  /// Replaces the contents with the file's (unsaved changes are dropped,
  /// with "KVS:<name> is marked dirty" logged). A missing file gives an
  /// empty store; one that fails to decode is set aside and gives an empty
  /// store.
  void Load();

  [[nodiscard]] bool isDirty() const { return isDirty_; }
  [[nodiscard]] const std::string& key() const { return key_; }
  [[nodiscard]] size_t Count() const { return entries_.size(); }
  /// Entries in order.
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
  [[nodiscard]] ObjectStorage& storage() { return storage_; }
  /// How the last Load went.
  [[nodiscard]] ObjectStorage::ReadStatus lastLoad() const { return lastLoad_; }

  /// The store's file text for these entries (before encryption).
  [[nodiscard]] static std::string Serialize(const std::vector<std::pair<std::string, std::string>>& entries);
  /// The entries of a store's file text; nothing when it is not that form.
  [[nodiscard]] static std::optional<std::vector<std::pair<std::string, std::string>>> Parse(std::string_view json);

 private:
  void Changed();
  void RebuildIndex();

  std::string key_;
  ObjectStorage storage_;
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, size_t> index_;
  bool isDirty_ = false;
  int scopeDepth_ = 0;
  ObjectStorage::ReadStatus lastLoad_ = ObjectStorage::ReadStatus::Missing;
};

/// The loaded stores by file, so each store is read once per run.
class KeyValueStoreRepository {
 public:
  [[nodiscard]] static KeyValueStoreRepository& Default();
  explicit KeyValueStoreRepository(ObjectStorage& objectStorage) : objectStorage_(objectStorage) {}

  /// The store `name` of the storage's current directory.
  KeyValueStore& Get(const std::string& name);
  /// Forgets every loaded store (the next Get reads the file again).
  void Clear();

 private:
  ObjectStorage& objectStorage_;
  std::unordered_map<std::string, std::unique_ptr<KeyValueStore>> keyValueStores_;
};

}  // namespace Tidekit::Storage
