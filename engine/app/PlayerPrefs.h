#pragma once
// Plain preferences: typed values (int, float, string) by key, kept in a
// JSON file in the persistent data directory. Every change hands the whole
// file to the FileWriter, which replaces it atomically on its own thread,
// so a Set never waits for the disk; Flush and the destructor wait until
// the file holds every change (the destructor waits for every write of the
// process: the engine owns the preferences, and its end is the run's). The
// first write that fails is logged, later ones not.
// A file that does not parse or cannot be read is set aside (renamed to
// <file>.corrupt, or .corrupt.N when taken) and reads as empty, with an
// error logged. Thread-safe.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace engine {
namespace files {
class FileWriter;
}

class PlayerPrefs {
 public:
  /// Writes through `writer` (the process's writer when null).
  explicit PlayerPrefs(std::string path, files::FileWriter* writer = nullptr);
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
  [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0) const;
  [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  [[nodiscard]] bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Hands the file over (every change already does; kept for callers that ask).
  void Save();
  /// Waits until the file holds every change made before the call. False
  /// when the last write failed.
  bool Flush();
  [[nodiscard]] const std::string& path() const { return path_; }

  /// The facade on the current engine's preferences.
  [[nodiscard]] static PlayerPrefs& Current();

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  void WriteLocked();

  std::string path_;
  files::FileWriter& writer_;
  mutable std::mutex mutex_;
  // Set on the writer's thread.
  std::shared_ptr<std::atomic<bool>> writeFailureTold_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> lastWriteFailed_ = std::make_shared<std::atomic<bool>>(false);
  std::map<std::string, Value> values_;
};

}  // namespace engine
