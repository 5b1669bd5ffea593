/*
 * Holds typed values in a map guarded by one mutex, filled once from disk by the constructor.
 * Getters only read the map; a setter changes it and, under the same lock, serialises the whole
 * map and queues it with the writer, so snapshots are queued in the order of the changes. The
 * outcome comes back through a callback that sets two shared flags, and Flush reads one of them
 * after waiting.
 */
#include "engine/app/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// The body runs after every member is initialised, so Load can already use the map and the flags.
// It takes no lock, as no other thread can know the object yet.
PlayerPrefs::PlayerPrefs(std::string path, files::FileWriter* writer)
    : path_(std::move(path)), writer_(writer ? *writer : files::FileWriter::Shared()) {
  Load();
}

PlayerPrefs::~PlayerPrefs() { writer_.Flush(); }

PlayerPrefs& PlayerPrefs::Current() { return Engine::Current().prefs(); }

void PlayerPrefs::Load() {
  std::string readError;
  auto text = files::ReadFile(path_, readError);
  // An absent file is the normal first run, told from an unreadable one by the empty error text,
  // so nothing is logged or set aside.
  if (!text && readError.empty()) return;  // none yet
  auto j = text ? nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false) : nlohmann::json();
  // Valid JSON whose top level is an array or a bare number is rejected too, since only an object
  // has keys. Moving the file away keeps the next write from replacing it.
  if (!text || j.is_discarded() || !j.is_object()) {
    const std::string why = text ? "does not parse" : "cannot be read (" + readError + ")";
    std::string error;
    const std::string aside = files::SetAside(path_, &error);
    if (aside.empty())
      Log::Error("PlayerPrefs: " + path_ + " " + why + " and could not be set aside (" + error + "); starting empty");
    else
      Log::Error("PlayerPrefs: " + path_ + " " + why + "; kept aside as " + aside + " and starting empty");
    return;
  }
  for (auto& [k, v] : j.items()) {
    // A number this file could not have been written with is dropped, not
    // wrapped round or made infinite.
    const bool outOfRange =
        (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) ||
        (v.is_number_integer() && !v.is_number_unsigned() &&
         (v.get<int64_t>() < std::numeric_limits<int>::min() || v.get<int64_t>() > std::numeric_limits<int>::max())) ||
        (v.is_number_float() && !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()));
    // For example 3000000000 exceeds the int maximum of 2147483647 and is skipped, while the other
    // keys still load. Booleans, nulls and nested values match no branch and are skipped without a
    // message.
    if (outOfRange) {
      Log::Warning("PlayerPrefs: the value of " + k + " in " + path_ + " is out of range; it is not used");
    } else if (v.is_number_integer()) {
      values_[k] = v.get<int>();
    } else if (v.is_number_float()) {
      values_[k] = v.get<float>();
    } else if (v.is_string()) {
      values_[k] = v.get<std::string>();
    }
  }
}

// The caller must hold mutex_, both for reading the map and so that an older snapshot is never
// queued after a newer one.
void PlayerPrefs::WriteLocked() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) {
    // The JSON number keeps the variant's type: a float 2 is written as 2.0 and so loads as a
    // float again, not as an int.
    std::visit([&](auto&& x) { j[k] = x; }, v);
  }
  // A string that is not UTF-8 must not make the dump throw: every later
  // write would fail with it and the rest of the preferences go unsaved.
  std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The first failure is logged, not every write after it (on a full disk
  // writes fail and succeed by turns).
  writer_.Write(path_, std::move(text),
                [path = path_, told = writeFailureTold_, failed = lastWriteFailed_](bool ok, const std::string& error) {
                  // Stored on every write, so a later success clears an earlier failure.
                  failed->store(!ok);
                  if (!ok && !told->exchange(true)) Log::Error("PlayerPrefs: " + path + " was not saved: " + error);
                });
}

bool PlayerPrefs::Flush() {
  // The wait comes first; reading the flag before it would report an older write. mutex_ is not
  // taken, so other threads can go on using the preferences meanwhile.
  writer_.FlushPath(path_);
  return !lastWriteFailed_->load();
}

int PlayerPrefs::GetInt(const std::string& key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // No conversion between types: a key stored with SetFloat gives the default here, as a missing
  // key does.
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return def;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  WriteLocked();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  WriteLocked();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  WriteLocked();
}

bool PlayerPrefs::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Removing an absent key changes nothing, so no write is queued.
  if (values_.erase(key) > 0) WriteLocked();
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  WriteLocked();
}

void PlayerPrefs::Save() {
  std::lock_guard lock(mutex_);
  WriteLocked();
}

}  // namespace engine
