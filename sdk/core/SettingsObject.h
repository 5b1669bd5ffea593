#pragma once
// SettingsObject<T>: a configured SDK manager. Its settings are the JSON
// resource "Settings/<ClassName>" (assets/Settings/<ClassName>.json); the one
// instance is loaded on first use of Instance(), then Init() runs on it once.
// A missing resource gives the class's defaults; a broken one logs an error
// and gives the defaults too, so a bad settings file never stops the game.
//
// A manager declares its class name and how its fields are read:
//
//   class VibrationManager : public Tidekit::SettingsObject<VibrationManager> {
//    public:
//     static constexpr std::string_view ClassName = "VibrationManager";
//     void Init() override;                       // start-up work
//     friend void from_json(const nlohmann::json&, VibrationManager&);
//     bool enableDefault = true;                  // a settings field
//   };
//
// from_json fills the fields present in the JSON and leaves the others at
// their defaults (NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT does exactly
// that). Instance() is for the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/IInitializable.h"

namespace Tidekit {

namespace settings_detail {
/// Reads "Settings/<className>" and hands the JSON to `read`. False when the
/// resource is missing, is not JSON, or `read` threw (then an error naming
/// the resource is logged).
bool LoadInto(std::string_view className, const std::function<void(const nlohmann::json&)>& read);
bool ResourceExists(std::string_view className);
std::string ResourcePath(std::string_view className);
void RegisterReset(const void* key, std::function<void()> reset);
}  // namespace settings_detail

template <class T>
class SettingsObject : public IInitializable {
 public:
  /// The loaded instance; the first call loads it and runs Init() on it.
  [[nodiscard]] static T& Instance() {
    if (!instance_) {
      instance_ = Load();
      settings_detail::RegisterReset(&instance_, [] { instance_.reset(); });
      instance_->Init();
    }
    return *instance_;
  }
  /// Whether the instance has been loaded, without loading it.
  [[nodiscard]] static bool IsLoaded() { return instance_ != nullptr; }
  /// True when T's settings resource exists.
  [[nodiscard]] static bool Exists() { return settings_detail::ResourceExists(T::ClassName); }
  /// "Settings/<ClassName>".
  [[nodiscard]] static std::string ResourcePath() { return settings_detail::ResourcePath(T::ClassName); }

  /// The settings from the resources, or a fresh instance with the defaults.
  [[nodiscard]] static std::unique_ptr<T> Load() {
    if (auto loaded = LoadFromResources()) return loaded;
    return Create();
  }
  /// The settings from the resources; null when missing or unreadable.
  [[nodiscard]] static std::unique_ptr<T> LoadFromResources() {
    auto obj = std::make_unique<T>();
    bool ok = settings_detail::LoadInto(T::ClassName, [&](const nlohmann::json& j) { from_json(j, *obj); });
    if (!ok) return nullptr;
    return obj;
  }
  /// A fresh instance with the class's defaults.
  [[nodiscard]] static std::unique_ptr<T> Create() { return std::make_unique<T>(); }

  /// Drops the loaded instance; the next Instance() loads again.
  static void ResetInstance() { instance_.reset(); }

  [[nodiscard]] bool IsInitialized() const override { return isInitialized; }

 protected:
  SettingsObject() = default;
  bool isInitialized = false;

 private:
  static inline std::unique_ptr<T> instance_;
};

}  // namespace Tidekit
