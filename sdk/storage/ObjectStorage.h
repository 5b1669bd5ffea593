#pragma once
// ObjectStorage: whole objects as JSON files under a directory of the
// persistent data directory, encrypted and Base64-encoded by default. An
// object's file is <base>/<dir>/<key>. Every write replaces the file
// atomically (temporary file, flush, rename, directory sync), so a kill at
// any moment leaves the old or the new file. A file that does not decrypt
// or parse is set aside (renamed to <key>.corrupt, or <key>.corrupt.N when
// that is taken; never deleted) with an
// error logged, and reads as missing. A write that fails leaves the old
// file as it was; the first failure of the run is logged and shown to the
// player (StorageNotice), the ones after it only answer false (FailedSaves
// tells the process's end that progress was lost). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/FileWriter.h"

namespace Tidekit::Storage {

class Enc;

class ObjectStorage {
 public:
  static constexpr std::string_view DefaultDirName = "ObjectStorage";
  /// What the player is shown when saving fails.
  static constexpr std::string_view UnsavedNotice =
      "Your progress cannot be saved: the game's data folder cannot be written.";
  /// The base directory; the default is the application's persistent data
  /// directory (or the one set with SetDefaultDataPath).
  using DataPathProvider = std::function<std::string()>;

  /// A storage in `dir` under `dataPath`, encrypting with `passphrase` and
  /// the directory name as salt (default: the build's storage pass phrase).
  explicit ObjectStorage(std::string dir = std::string(DefaultDirName), DataPathProvider dataPath = {});
  ObjectStorage(std::string dir, DataPathProvider dataPath, std::string_view passphrase);

  /// The shared instance in "ObjectStorage" under the persistent data dir.
  [[nodiscard]] static ObjectStorage& Default();
  /// Makes the default base directory `dir` (tools without an engine);
  /// empty goes back to the engine's persistent data directory.
  static void SetDefaultDataPath(std::string dir);
  /// Saves of any storage that failed since the process started (kept
  /// when the run's statics are reset, so the process's end can tell).
  [[nodiscard]] static long FailedSaves();
  /// Logs "Key:<key> not found" on reads of missing objects.
  static inline bool VerboseLog = false;

  bool EncryptData = true;

  [[nodiscard]] const std::string& dir() const { return dir_; }
  [[nodiscard]] std::string BaseDirectory() const;
  [[nodiscard]] std::string DirectoryPath() const;
  [[nodiscard]] std::string PathOf(std::string_view key) const;
  /// A copy whose base directory is fixed to the one it has now.
  [[nodiscard]] ObjectStorage Pinned() const;

  /// Writes `json` (encrypted when EncryptData) to the key's file. False,
  /// with `error` set, when the file could not be written.
  bool SaveText(std::string_view key, std::string_view json, std::string* error = nullptr);
  /// Hands `json` to `writer`: the encryption and the write happen on its
  /// thread, in order with the other writes handed to it. `done` hears how
  /// the write went, on the writer's thread; a failure counts in
  /// FailedSaves there, and is told to the player by ReportSaveFailure.
  void SaveTextDeferred(engine::files::FileWriter& writer, std::string_view key, std::string json,
                        engine::files::FileWriter::Done done);
  /// Counts nothing; logs the first failure of the run and shows the
  /// notice (main thread). Used for failures of deferred writes.
  void ReportSaveFailure(std::string_view key, const std::string& why);
  template <class T>
  bool Save(std::string_view key, const T& obj, std::string* error = nullptr) {
    return SaveText(key, nlohmann::json(obj).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error);
  }

  enum class ReadStatus { Loaded, Missing, SetAside };
  /// The key's JSON text (decrypted). SetAside: the file did not decrypt
  /// and was renamed out of the way, with an error logged.
  ReadStatus ReadText(std::string_view key, std::string& json);
  /// As ReadText, but leaves an unreadable file where it is (tools that
  /// only look); `why` says what is wrong with it.
  ReadStatus Peek(std::string_view key, std::string& json, std::string* why = nullptr) const;
  /// Fills `obj` from the key's file; unchanged when missing or set aside.
  /// A file that decrypts but does not parse into T is set aside too.
  template <class T>
  ReadStatus Overwrite(std::string_view key, T& obj) {
    std::string text;
    ReadStatus status = ReadText(key, text);
    if (status != ReadStatus::Loaded) return status;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return SetAside(key, "its content is not JSON");
    try {
      T filled = obj;
      from_json(j, filled);
      obj = std::move(filled);
    } catch (const std::exception& ex) {
      return SetAside(key, ex.what());
    }
    return ReadStatus::Loaded;
  }

  /// Renames the key's file to <key>.corrupt (or .corrupt.N when taken) and
  /// logs why. Returns SetAside.
  ReadStatus SetAside(std::string_view key, std::string_view reason);

  bool Remove(std::string_view key);
  /// Deletes every object in the directory.
  void RemoveAll();

  [[nodiscard]] const Enc& enc() const { return *enc_; }

 private:
  std::string dir_;
  DataPathProvider dataPath_;
  std::shared_ptr<const Enc> enc_;
};

}  // namespace Tidekit::Storage
