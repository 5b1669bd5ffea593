#pragma once
// RemoteConfigManager: the SDK's single access point to the remote
// configuration service. It fetches the remote values at most once
// successfully per run, activates them, lets callers wait for the outcome
// and hands out typed values by key with the caller's default. Loaded from
// "Settings/RemoteConfigManager".
//
//   auto& rc = RemoteConfigManager::Instance();
//   rc.FetchAsyncAndActivateFetched([](bool activated) { ... });
//   int interval = rc.GetInt("interstitial_interval", 30);
//
// Fetches wait (at most `timeout`) for the analytics service to be ready.
// Every callback runs on the main thread; the service's answers are carried
// there. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"
#include "sdk/platform/IRemoteConfigService.h"
#include "sdk/remote_config/EnumNames.h"
#include "sdk/remote_config/GoogleSensitiveRegionCheck.h"
#include "sdk/remote_config/RemoteConfigBinding.h"
#include "sdk/services/TimeSpanSetting.h"

namespace engine {
class Scene;
}

namespace Tidekit::RemoteConfig {

class RemoteConfigManager final : public SettingsObject<RemoteConfigManager> {
 public:
  static constexpr std::string_view ClassName = "RemoteConfigManager";

  enum class State { Idle = 0, Fetching = 1, Fetched = 2, Failed = 3 };
  /// The outcome handed to waiting callbacks.
  enum class Error { None = 0, Timeout = 1, Canceled = 2, Faulted = 3, SensitiveRegion = 4 };
  using FetchedCallback = std::function<void(Error)>;
  using ActivatedCallback = std::function<void(bool)>;

  static inline const TimeSpanSetting DefaultCacheExpiration{TimeSpanSetting::Unit::Hours, 12};
  static inline const TimeSpanSetting DefaultTimeout{TimeSpanSetting::Unit::Seconds, 30};

  // Settings.
  TimeSpanSetting cacheExpiration = DefaultCacheExpiration;
  TimeSpanSetting timeout = DefaultTimeout;
  bool isABTesting = false;
  bool usesInGoogleSensitiveRegion = false;

  RemoteConfigManager();
  ~RemoteConfigManager() override;

  [[nodiscard]] bool IsABTesting() const { return isABTesting; }
  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] static const char* ToString(State state);

  // Fetching. Missing arguments take GetCacheExpiration() and `timeout`
  // (seconds).
  void FetchAsync(FetchedCallback fetched);
  void FetchAsync(double cacheExpirationSeconds, FetchedCallback fetched);
  void FetchAsync(double cacheExpirationSeconds, double timeoutSeconds, FetchedCallback fetched);
  /// Fetch, then on success activate and hand its result to `activated`;
  /// any other outcome gives activated(false). `activated` may be empty.
  void FetchAsyncAndActivateFetched(ActivatedCallback activated);
  void FetchAsyncAndActivateFetched(double cacheExpirationSeconds, ActivatedCallback activated);
  void FetchAsyncAndActivateFetched(double cacheExpirationSeconds, double timeoutSeconds, ActivatedCallback activated);
  /// Makes the fetched values current, then every binding re-reads its value.
  void ActivateFetched(ActivatedCallback activated = {});
  /// Only when `forced` or isABTesting: fetch and activate.
  void FetchAsyncAndActivateForABTest(bool forced);
  /// Waits for the current or coming fetch (started by someone else):
  /// exactly one of the callbacks is called, once.
  void AddFetchedForABTestEventListener(std::function<void()> onSuccess, std::function<void(Error)> onFailure);
  /// Zero in a development build (always fetch fresh), else cacheExpiration.
  [[nodiscard]] double GetCacheExpiration() const;

  // Values, each with the caller's default.
  [[nodiscard]] bool GetBool(const std::string& key, bool defaultValue);
  // A value that is not a finite number within the type's range (nan, inf,
  // 1e300 for a float, 99999999999 for an int) gives the default with a
  // warning, like one that is no number at all.
  [[nodiscard]] int32_t GetInt(const std::string& key, int32_t defaultValue);
  [[nodiscard]] int64_t GetLong(const std::string& key, int64_t defaultValue);
  [[nodiscard]] float GetFloat(const std::string& key, float defaultValue);
  [[nodiscard]] double GetDouble(const std::string& key, double defaultValue);
  [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue);
  /// The string value parsed as JSON into a T derived from RemoteConfigJson
  /// (see RemoteConfigJson.h); the default when empty or unreadable.
  template <class T>
  [[nodiscard]] T GetJson(const std::string& key, T defaultValue);
  /// The string value names a resource; T loaded from there (a JSON
  /// resource, or the text for std::string); the default when empty or
  /// nothing loads (see RemoteConfigJson.h).
  template <class T>
  [[nodiscard]] T GetResource(const std::string& key, T defaultValue);
  [[nodiscard]] bool ContainsKey(const std::string& key) const;

  /// A member of enumeration T by name, ignoring case, or by its snake-case
  /// name ("use_reward" for UseReward); logs a warning when neither names one.
  template <class T>
  static bool TryParse(std::string_view str, T& result);
  /// "use_reward_get_tool" -> "UseRewardGetTool".
  [[nodiscard]] static std::string ConvertSnakeToCamel(std::string_view key);

  void Init() override;
  /// In a development build, asks the analytics wrapper for its token (only
  /// its arrival is logged, never the token).
  void SetForDebug();

  // Bindings of remotely configurable components.
  void RegisterRemoteConfigValuesInCurrentScene();
  void RegisterRemoteConfigValuesInScene(engine::Scene& scene);
  /// Every binding registers its default, then the defaults go to the service.
  void SetDefaults();
  [[nodiscard]] const std::map<std::string, std::unique_ptr<RemoteConfigBinding>>& remoteConfigBindings() const {
    return remoteConfigBindings_;
  }
  [[nodiscard]] const RemoteConfigDefaults& defaults() const { return defaults_; }

  /// The check behind the sensitive-region refusal; null restores the
  /// built-in region-code check.
  static void SetSensitiveRegionCheck(std::shared_ptr<IGoogleSensitiveRegionCheck> check);

  friend void from_json(const nlohmann::json& j, RemoteConfigManager& m);

 private:
  void Fetch(double cacheExpirationSeconds, FetchedCallback fetched, double timeoutSeconds);
  void StartServiceFetch(double cacheExpirationSeconds);
  void FinishFetch(State state, Error error);
  [[nodiscard]] std::optional<Platform::RemoteConfigValue> ValueForGetter(const std::string& key);
  static void WarnCannotConvert(const std::string& key, const char* type, const std::string& text);
  static void WarnOutOfRange(const std::string& key, const char* range, const std::string& text);
  static bool IsSensitiveToGoogle();
  static void WarnCannotParseEnum(std::string_view str, std::string_view typeName);
  template <class T>
  static bool TryParseOnce(std::string_view str, T& result);

  State state_ = State::Idle;
  std::vector<FetchedCallback> fetchedActions_;
  RemoteConfigDefaults defaults_;
  std::map<std::string, std::unique_ptr<RemoteConfigBinding>> remoteConfigBindings_;
  std::map<std::type_index, std::vector<RemoteConfigMember>> remoteConfigMemberInfoPerType_;
  // Answers of the service that arrive after this manager is gone find
  // this expired and do nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// ---------------------------------------------------------------------------

template <class T>
bool RemoteConfigManager::TryParseOnce(std::string_view str, T& result) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
  };
  const std::string wanted = lower(str);
  for (const auto& [name, value] : EnumNameTable<T>::Entries) {
    if (lower(name) == wanted) {
      result = value;
      return true;
    }
  }
  // A number names the member with that value, when there is one.
  if (!str.empty() && str.find_first_not_of("-0123456789") == std::string_view::npos) {
    try {
      const long long n = std::stoll(std::string(str));
      for (const auto& [name, value] : EnumNameTable<T>::Entries) {
        if (static_cast<long long>(value) == n) {
          result = value;
          return true;
        }
      }
    } catch (...) {
    }
  }
  return false;
}

template <class T>
bool RemoteConfigManager::TryParse(std::string_view str, T& result) {
  if (TryParseOnce(str, result)) return true;
  if (TryParseOnce(ConvertSnakeToCamel(str), result)) return true;
  WarnCannotParseEnum(str, EnumNameTable<T>::TypeName);
  return false;
}

}  // namespace Tidekit::RemoteConfig
