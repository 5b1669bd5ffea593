/*
 * Maps a key and its JSON text to a file under the base directory, encrypting on saves and
 * decrypting on reads when EncryptData is on. Paths are worked out again on each call, so a new
 * default directory takes effect at the next save or read unless the storage has a provider of its
 * own. Immediate and deferred saves feed one failure count; the once-a-run message is sent by
 * SaveText itself, but deferred saves leave it to their caller, since their result arrives on the
 * writer's thread. Storages with the same pass phrase and directory name share one Enc.
 */
#include "sdk/storage/ObjectStorage.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/Enc.h"
#include "sdk/storage/StorageNotice.h"
#include "sdk/storage/StoreSecrets.h"

namespace Tidekit::Storage {
namespace {

// Empty means not set; PersistentDataPath then turns to the engine.
std::string gDefaultDataPath;
// Not among the run's statics: the process's end reads it after they are reset.
std::atomic<long> gFailedSaves{0};

/// Whether a save has failed in this run. The player and the log are told
/// once, at the first failure: on a full disk saves fail and succeed by
/// turns (a smaller file fits where a larger one did not), and telling at
/// each would fill the log and keep the banner up.
bool& SaveFailedInThisRun() {
  // Both statics outlive the call, so the reset lambda needs no capture; once it has run, the next
  // failure is reported again.
  static bool failed = false;
  static int key;
  ProcessStatics::Register(&key, [] { failed = false; });
  return failed;
}

// The set directory wins over the engine's, so a tool can work without an engine; with neither,
// paths are relative to the working directory.
std::string PersistentDataPath() {
  if (!gDefaultDataPath.empty()) return gDefaultDataPath;
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->application().persistentDataPath();
  return ".";
}

/// One derivation per pass phrase and salt for the whole process.
std::shared_ptr<const Enc> SharedEnc(std::string_view pass, std::string_view salt) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<const Enc>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  // A new pair gets a null pointer here, which marks it as not yet derived. The lock stays held
  // during the derivation, so two threads asking for the same pair cannot both derive it.
  auto& slot = cache[{std::string(pass), std::string(salt)}];
  if (!slot) slot = std::make_shared<const Enc>(pass, salt);
  return slot;
}

}  // namespace

ObjectStorage::ObjectStorage(std::string dir, DataPathProvider dataPath)
    : ObjectStorage(std::move(dir), std::move(dataPath), Secrets::StoragePassphrase()) {}

// The salt is taken from dir_, because the parameter has already been moved from. This relies on
// dir_ being declared before enc_ in the class: members are initialised in declaration order.
ObjectStorage::ObjectStorage(std::string dir, DataPathProvider dataPath, std::string_view passphrase)
    : dir_(std::move(dir)), dataPath_(std::move(dataPath)), enc_(SharedEnc(passphrase, dir_)) {}

long ObjectStorage::FailedSaves() { return gFailedSaves.load(); }

ObjectStorage& ObjectStorage::Default() {
  static ObjectStorage storage;
  return storage;
}

// Also reaches storages that already exist, Default() included, as long as they have no provider.
// A reset of the statics clears the path, so call this after a reset.
void ObjectStorage::SetDefaultDataPath(std::string dir) {
  gDefaultDataPath = std::move(dir);
  static int key;
  ProcessStatics::Register(&key, [] { gDefaultDataPath.clear(); });
}

std::string ObjectStorage::BaseDirectory() const { return dataPath_ ? dataPath_() : PersistentDataPath(); }
std::string ObjectStorage::DirectoryPath() const { return engine::files::Join(BaseDirectory(), dir_); }
std::string ObjectStorage::PathOf(std::string_view key) const {
  return engine::files::Join(DirectoryPath(), std::string(key));
}

// BaseDirectory() runs once, when the lambda is made, and the copy then answers with that text. It
// keeps sharing enc_ with the original.
ObjectStorage ObjectStorage::Pinned() const {
  ObjectStorage copy = *this;
  copy.dataPath_ = [base = BaseDirectory()] { return base; };
  return copy;
}

bool ObjectStorage::SaveText(std::string_view key, std::string_view json, std::string* error) {
  std::string bytes = EncryptData ? enc_->EncryptString(json) : std::string(json);
  std::string why;
  // Either step fills `why` when it fails, so the code below has one failure path for both.
  if (!engine::files::CreateDirectories(DirectoryPath())) {
    why = "cannot create the directory " + DirectoryPath();
  } else if (engine::files::WriteFileAtomic(PathOf(key), bytes, &why)) {
    return true;
  }
  if (error) *error = why;
  // Counted before reporting: each failure adds one here, while ReportSaveFailure stays silent
  // after the first.
  gFailedSaves.fetch_add(1);
  ReportSaveFailure(key, why);
  return false;
}

void ObjectStorage::SaveTextDeferred(engine::files::FileWriter& writer, std::string_view key, std::string json,
                                     engine::files::FileWriter::Done done) {
  // Everything the writer's thread needs is fixed here: the data path
  // provider may read the engine, which is the main thread's.
  std::string dirPath = DirectoryPath();
  // The shared pointer keeps the Enc alive even if this storage is gone before the write runs.
  // Null stands for plain text, so changing EncryptData later does not affect a save already
  // handed over.
  auto produce = [json = std::move(json), enc = EncryptData ? enc_ : nullptr, dirPath](std::string& bytes,
                                                                                       std::string& why) {
    if (!engine::files::CreateDirectories(dirPath)) {
      why = "cannot create the directory " + dirPath;
      return false;
    }
    bytes = enc ? enc->EncryptString(json) : json;
    return true;
  };
  // Runs on the writer's thread, hence the atomic counter. The failure is counted before `done` is
  // told, so a callback that reads FailedSaves already sees it.
  writer.Write(PathOf(key), std::move(produce), [done = std::move(done)](bool ok, const std::string& why) {
    if (!ok) gFailedSaves.fetch_add(1);
    if (done) done(ok, why);
  });
}

void ObjectStorage::ReportSaveFailure(std::string_view key, const std::string& why) {
  // exchange sets the flag and returns its old value: the first failure gets false and goes on,
  // later ones get true and return.
  if (std::exchange(SaveFailedInThisRun(), true)) return;
  engine::Log::Error("ObjectStorage: Key:" + std::string(key) + " was not saved: " + why + ". The data directory " +
                     BaseDirectory() + " cannot be written: progress is not kept until it can be.");
  StorageNotice::Show(std::string(UnsavedNotice));
}

ObjectStorage::ReadStatus ObjectStorage::ReadText(std::string_view key, std::string& json) {
  std::string readError;
  auto bytes = engine::files::ReadFile(PathOf(key), readError);
  // No bytes with an error text means the file could not be read; no bytes without one means there
  // is no file. Only the first is set aside, so this test must come before the Missing one.
  if (!bytes && !readError.empty()) return SetAside(key, "it cannot be read: " + readError);
  if (!bytes) {
    if (VerboseLog) engine::Log::Info("Key:" + std::string(key) + " not found");
    return ReadStatus::Missing;
  }
  if (!EncryptData) {
    json = std::move(*bytes);
    return ReadStatus::Loaded;
  }
  auto plain = enc_->DecryptString(*bytes);
  if (!plain) return SetAside(key, "it does not decrypt");
  json = std::move(*plain);
  return ReadStatus::Loaded;
}

ObjectStorage::ReadStatus ObjectStorage::Peek(std::string_view key, std::string& json, std::string* why) const {
  auto bytes = engine::files::ReadFile(PathOf(key));
  if (!bytes) return ReadStatus::Missing;
  if (!EncryptData) {
    json = std::move(*bytes);
    return ReadStatus::Loaded;
  }
  auto plain = enc_->DecryptString(*bytes);
  if (!plain) {
    if (why) *why = "it does not decrypt with this build's pass phrase";
    // Here the status only says that decryption failed; the file keeps its name, unlike in
    // ReadText.
    return ReadStatus::SetAside;
  }
  json = std::move(*plain);
  return ReadStatus::Loaded;
}

ObjectStorage::ReadStatus ObjectStorage::SetAside(std::string_view key, std::string_view reason) {
  std::string error;
  const std::string aside = engine::files::SetAside(PathOf(key), &error);
  // An empty path signals that the rename failed. The caller gets the same status either way; only
  // the log tells the two apart.
  if (aside.empty()) {
    engine::Log::Error("ObjectStorage: Key:" + std::string(key) + " cannot be read (" + std::string(reason) +
                       ") and could not be set aside: " + error);
  } else {
    engine::Log::Error("ObjectStorage: Key:" + std::string(key) + " cannot be read (" + std::string(reason) +
                       "); kept aside as " + aside + ", starting empty");
  }
  return ReadStatus::SetAside;
}

// False covers both a file that was not there and one that could not be deleted, as the error code
// is dropped.
bool ObjectStorage::Remove(std::string_view key) {
  std::error_code ec;
  return std::filesystem::remove(PathOf(key), ec);
}

void ObjectStorage::RemoveAll() {
  std::string dirPath = DirectoryPath();
  engine::Log::Info("Remove all object in " + dirPath);
  std::error_code ec;
  // With an error code, a directory that cannot be opened gives an empty range, so nothing is
  // removed. Subdirectories are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(dirPath, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string name = entry.path().filename().string();
    // Files kept aside after a failed read are the player's data: keep them.
    if (name.find(".corrupt") != std::string::npos) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace Tidekit::Storage
