#pragma once
// The remote-configuration service on the desktop: a client that fetches
// one JSON object of key -> value from a URL (http:// or https:// through
// the HTTP client, or a local file path / file:// URL). Fetching honours the
// cache expiration: while the values fetched last are younger than it, a
// fetch answers at once from them. The fetched values become current only
// on activate. Without a URL the service answers from an empty document.
//
// Kept in <data dir>/remote_config/: fetched.json (the last fetched values,
// their URL and the UTC time of the fetch) and active.json (the values made
// current), so a run starts with the values activated last. Values are
// texts; strings stay as they are, other JSON values are written as JSON.
//
// Fetch and activate answer on the service's own thread.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/desktop/services/AnalyticsWorker.h"
#include "sdk/platform/IHttpClient.h"
#include "sdk/platform/IRemoteConfigService.h"

namespace Tidekit::Desktop {

class RemoteConfigDesktopService final : public Platform::IRemoteConfigService {
 public:
  struct Options {
    std::string url;                  ///< empty: an empty document
    std::string dataDir;              ///< where the fetch time and the values are kept
    double fetchTimeoutSeconds = 10;  ///< real seconds a download may take
  };

  RemoteConfigDesktopService(Options options, const engine::Clock& clock, std::shared_ptr<Platform::IHttpClient> http);
  ~RemoteConfigDesktopService() override;
  /// Returns once the fetches and activations due by now have answered (a
  /// download takes its real time, at most its time-out).
  void Settle() { worker_.Settle(); }

  void SetDefaults(const std::map<std::string, Platform::RemoteConfigDefault>& defaults) override;
  void FetchAsync(double cacheExpirationSeconds, std::function<void(Platform::TaskStatus)> done) override;
  void ActivateAsync(std::function<void(Platform::TaskStatus, bool)> done) override;
  [[nodiscard]] Platform::RemoteConfigValue GetValue(const std::string& key) const override;
  [[nodiscard]] std::vector<std::string> Keys() const override;

  /// The URL as it may be written to the log: without user, password or query.
  [[nodiscard]] static std::string UrlForLog(const std::string& url);
  /// The text a JSON value is kept as.
  [[nodiscard]] static std::string TextOf(const nlohmann::json& value);

 private:
  using Values = std::map<std::string, std::string>;
  struct FetchRecord {
    std::string url;
    double fetchedAtUtc = 0;
    Values values;
  };
  void Fetch(double cacheExpirationSeconds, const std::function<void(Platform::TaskStatus)>& done);
  /// The document's values, or nothing with `error` set.
  std::optional<Values> Download(std::string& error);
  void LoadKept();
  void SaveFetched();
  void SaveActive();
  [[nodiscard]] std::string Dir() const;

  Options options_;
  const engine::Clock& clock_;
  std::shared_ptr<Platform::IHttpClient> http_;
  mutable std::mutex mutex_;
  Values defaults_;                     // guarded by mutex_
  Values active_;                       // guarded by mutex_
  std::optional<FetchRecord> fetched_;  // guarded by mutex_
  AnalyticsWorker worker_;              // last: stops before the rest goes
};

}  // namespace Tidekit::Desktop
