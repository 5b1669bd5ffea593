#pragma once
// KeyValueStore: a named dictionary of texts kept as one object of an
// ObjectStorage (the file is named after the store). On disk it is the JSON
// {"keys": [...], "values": [...]}: two parallel lists in the dictionary's
// order. With AutoSave on, every change rewrites the file at once;
// SetMultiKeysScope groups several changes into one write. Entries keep the
// order in which their keys were first added. Main thread only.
//
// A store given a FileWriter (every store of the repository has the
// process's writer) saves without waiting for the disk: Save takes a
// snapshot of the entries and hands it over; the writer encrypts and writes
// it on its own thread, in order, the last snapshot winning. Flush (and the
// destructor) wait until what was saved is on disk; after Flush a crash
// loses nothing. A write that failed makes the store dirty again, is told
// to the player once a run, and makes the next Save and Flush answer false.
// Without a writer every save writes the file before it returns.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

  KeyValueStore(std::string key, ObjectStorage storage, engine::files::FileWriter* writer = nullptr);
  /// Waits until what was saved is on disk.
  ~KeyValueStore();
  KeyValueStore(KeyValueStore&&) = default;
  KeyValueStore& operator=(KeyValueStore&&) = delete;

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

  /// Writes the store when dirty (with a writer: hands a snapshot over).
  /// False (still dirty, error logged) when the file could not be written;
  /// with a writer, when the last write that ended failed.
  bool Save();
  /// Save, then waits until the file holds it. True when it does.
  bool Flush();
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
  /// What the writer has finished since the last look: failures are told
  /// and make the store dirty again when nothing newer was handed over.
  void CollectWrites();

  /// Written by the writer's thread, read by the store's.
  struct WriteOutcomes {
    std::mutex mutex;
    uint64_t landed = 0;  // the newest snapshot on disk
    uint64_t failed = 0;  // the newest snapshot whose write failed
    std::string error;    // why it failed
    bool untold = false;  // a failure not yet looked at
  };

  std::string key_;
  ObjectStorage storage_;
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, size_t> index_;
  bool isDirty_ = false;
  int scopeDepth_ = 0;
  engine::files::FileWriter* writer_ = nullptr;
  std::shared_ptr<WriteOutcomes> outcomes_ = std::make_shared<WriteOutcomes>();
  uint64_t handed_ = 0;     // the newest snapshot handed to the writer
  std::string handedPath_;  // the file it went to
  bool failing_ = false;    // the last write that ended failed
  ObjectStorage::ReadStatus lastLoad_ = ObjectStorage::ReadStatus::Missing;
};

/// The loaded stores by file, so each store is read once per run.
class KeyValueStoreRepository {
 public:
  [[nodiscard]] static KeyValueStoreRepository& Default();
  explicit KeyValueStoreRepository(ObjectStorage& objectStorage) : objectStorage_(objectStorage) {}

  /// The store `name` of the storage's current directory (saving through
  /// the process's FileWriter).
  KeyValueStore& Get(const std::string& name);
  /// Flushes every loaded store; true when all of them are on disk.
  bool FlushAll();
  /// Forgets every loaded store (the next Get reads the file again).
  void Clear();

 private:
  ObjectStorage& objectStorage_;
  std::unordered_map<std::string, std::unique_ptr<KeyValueStore>> keyValueStores_;
};

}  // namespace Tidekit::Storage
