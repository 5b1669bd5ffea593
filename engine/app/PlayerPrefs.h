#pragma once
// Plain preferences: typed values (int, float, string) by key, kept in a
// JSON file in the persistent data directory. Every change is written at
// once, atomically; the first write that fails is logged, later ones not.
// A file that does not parse or cannot be read is set aside (renamed to
// <file>.corrupt, or .corrupt.N when taken) and reads as empty, with an
// error logged. Thread-safe.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PlayerPrefs {
 public:
  explicit PlayerPrefs(std::string path);

  [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
  [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0) const;
  [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  [[nodiscard]] bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes now (every change already does; kept for callers that ask).
  void Save();
  [[nodiscard]] const std::string& path() const { return path_; }

  /// The facade on the current engine's preferences.
  [[nodiscard]] static PlayerPrefs& Current();

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  void WriteLocked();

  std::string path_;
  mutable std::mutex mutex_;
  bool writeFailureTold_ = false;  // guarded by mutex_
  std::map<std::string, Value> values_;
};

}  // namespace engine
