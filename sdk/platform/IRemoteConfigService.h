#pragma once
// The remote-configuration service (Firebase Remote Config) as the SDK's
// remote config manager calls it: defaults, fetch with a cache expiration,
// activate, and values by key. Fetch and activate answer later, on the
// service's own thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sdk/platform/TaskStatus.h"

namespace Tidekit::Platform {

using RemoteConfigDefault = std::variant<bool, int64_t, double, std::string>;

/// One value as the service holds it: its text, readable as the service's
/// boolean, 64-bit integer, double and string. A reading that does not fit
/// the text gives nothing.
class RemoteConfigValue {
 public:
  enum class Source { Static, Default, Remote };
  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

  [[nodiscard]] Source source() const { return source_; }
  /// "true", "1", "yes", "on", "t", "y" (any case) read true; "false", "0",
  /// "no", "off", "f", "n" and the empty text read false.
  [[nodiscard]] std::optional<bool> BooleanValue() const;
  /// A decimal integer, or a number with no fractional part in range.
  [[nodiscard]] std::optional<int64_t> LongValue() const;
  [[nodiscard]] std::optional<double> DoubleValue() const;
  [[nodiscard]] const std::string& StringValue() const { return text_; }

  /// The text the service keeps for a default.
  [[nodiscard]] static std::string TextOf(const RemoteConfigDefault& value);

 private:
  std::string text_;
  Source source_ = Source::Static;
};

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  virtual void SetDefaults(const std::map<std::string, RemoteConfigDefault>& defaults) = 0;
  /// Fetches unless the values fetched last are younger than
  /// `cacheExpirationSeconds`; does not activate.
  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) = 0;
  /// Makes the fetched values current; `done(true)` when something new was
  /// activated.
  virtual void ActivateAsync(std::function<void(TaskStatus, bool activated)> done) = 0;
  /// The current value (activated, else default); Static when unknown.
  [[nodiscard]] virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
  [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace Tidekit::Platform
