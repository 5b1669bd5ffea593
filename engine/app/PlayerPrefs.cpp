#include "engine/app/PlayerPrefs.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

PlayerPrefs::PlayerPrefs(std::string path) : path_(std::move(path)) { Load(); }

PlayerPrefs& PlayerPrefs::Current() { return Engine::Current().prefs(); }

void PlayerPrefs::Load() {
  auto text = files::ReadFile(path_);
  if (!text) return;
  auto j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    std::string aside = path_ + ".corrupt";
    std::rename(path_.c_str(), aside.c_str());
    Log::Error("PlayerPrefs: " + path_ + " does not parse; kept aside as " + aside + " and starting empty");
    return;
  }
  for (auto& [k, v] : j.items()) {
    if (v.is_number_integer()) {
      values_[k] = v.get<int>();
    } else if (v.is_number_float()) {
      values_[k] = v.get<float>();
    } else if (v.is_string()) {
      values_[k] = v.get<std::string>();
    }
  }
}

void PlayerPrefs::WriteLocked() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) {
    std::visit([&](auto&& x) { j[k] = x; }, v);
  }
  std::string error;
  // A string that is not UTF-8 must not make the dump throw: every later
  // write would fail with it and the rest of the preferences go unsaved.
  std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!files::WriteFileAtomic(path_, text, &error)) Log::Error("PlayerPrefs: " + error);
}

int PlayerPrefs::GetInt(const std::string& key, int def) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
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
