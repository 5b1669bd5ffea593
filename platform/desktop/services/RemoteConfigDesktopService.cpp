/*
 * Configuration values move through three stores: a fetch fills fetched_, an activation copies it
 * into active_, and lookups read active_ first and defaults_ second. The constructor restores the
 * first two from disk, so lookups can answer before any fetch. Fetches and activations are posted
 * to worker_, while lookups and SetDefaults run on the caller's thread, so mutex_ guards the three
 * stores. The download itself runs without that lock, and a failed one leaves the earlier values
 * in place.
 */
#include "platform/desktop/services/RemoteConfigDesktopService.h"

#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace Tidekit::Desktop {

using Platform::RemoteConfigValue;
using Platform::TaskStatus;

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool IsHttp(const std::string& url) { return StartsWith(url, "http://") || StartsWith(url, "https://"); }

// Flattens one level only: {"a": 1, "b": "x", "c": [1, 2]} becomes a = 1, b = x, c = [1,2], with
// the nested array kept as JSON text.
std::map<std::string, std::string> ValuesFrom(const nlohmann::json& object) {
  std::map<std::string, std::string> out;
  for (auto& [k, v] : object.items()) out[k] = RemoteConfigDesktopService::TextOf(v);
  return out;
}

// A kept file: the object, or nothing. A file that cannot be read or is
// not an object is set aside (never overwritten by the next write).
std::optional<nlohmann::json> ReadKept(const std::string& path) {
  std::string readError;
  auto text = engine::files::ReadFile(path, readError);
  if (!text) {
    // A missing text with an empty readError passes silently; only a reported read error sets the
    // file aside.
    if (!readError.empty())
      engine::files::SetAsideLogged("RemoteConfig", path, "cannot be read (" + readError + "); it is not used");
    return std::nullopt;
  }
  // The false argument turns exceptions off, so broken JSON comes back as a discarded value and is
  // handled below.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::files::SetAsideLogged("RemoteConfig", path, "is not readable; it is not used");
    return std::nullopt;
  }
  return j;
}

// The kept members have their types: a file with a wrong-typed member is not
// used as a whole (no half of it is applied).
bool KeptMembersValid(const nlohmann::json& j) {
  // Takes a member name and the json type test to run on it. An absent member passes, which
  // active.json needs because it is written with "values" alone.
  auto typed = [&](const char* name, bool (nlohmann::json::*is)() const noexcept) {
    auto it = j.find(name);
    return it == j.end() || ((*it).*is)();
  };
  return typed("url", &nlohmann::json::is_string) && typed("fetchedAtUtc", &nlohmann::json::is_number) &&
         typed("values", &nlohmann::json::is_object);
}

}  // namespace

// A string loses its JSON quotes, null becomes an empty text, and the rest is dumped compactly:
// true gives true, 1.5 gives 1.5.
std::string RemoteConfigDesktopService::TextOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

std::string RemoteConfigDesktopService::UrlForLog(const std::string& url) {
  std::string out = url;
  if (auto q = out.find_first_of("?#"); q != std::string::npos) out.resize(q);
  if (auto scheme = out.find("://"); scheme != std::string::npos) {
    const size_t hostStart = scheme + 3;
    const size_t pathStart = out.find('/', hostStart);
    // The search runs backwards from the first '/' after the host, so an '@' in the path is left
    // alone and a user part that itself holds an '@' goes as a whole.
    const size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
  }
  return out;
}

RemoteConfigDesktopService::RemoteConfigDesktopService(Options options, const engine::Clock& clock,
                                                       std::shared_ptr<Platform::IHttpClient> http)
    : options_(std::move(options)), clock_(clock), http_(std::move(http)), worker_(clock) {
  LoadKept();
}

RemoteConfigDesktopService::~RemoteConfigDesktopService() = default;

std::string RemoteConfigDesktopService::Dir() const { return engine::files::Join(options_.dataDir, "remote_config"); }

// Runs from the constructor, before anything can be posted, so it takes no lock. The two files are
// judged separately: a bad fetched.json does not cost the values in active.json.
void RemoteConfigDesktopService::LoadKept() {
  if (options_.dataDir.empty()) return;
  const std::string fetchedPath = engine::files::Join(Dir(), "fetched.json");
  const std::string activePath = engine::files::Join(Dir(), "active.json");
  auto fetched = ReadKept(fetchedPath);
  if (fetched && !KeptMembersValid(*fetched)) {
    engine::files::SetAsideLogged("RemoteConfig", fetchedPath, "has a member of the wrong type; it is not used");
    fetched.reset();
  }
  auto active = ReadKept(activePath);
  if (active && !KeptMembersValid(*active)) {
    engine::files::SetAsideLogged("RemoteConfig", activePath, "has a member of the wrong type; it is not used");
    active.reset();
  }
  if (auto& j = fetched) {
    FetchRecord record;
    // value() throws when a member has another type, so the check above must come first. A missing
    // time reads as 0, which makes the record look very old and lets the next fetch download.
    record.url = j->value("url", std::string());
    record.fetchedAtUtc = j->value("fetchedAtUtc", 0.0);
    if (j->contains("values") && (*j)["values"].is_object()) record.values = ValuesFrom((*j)["values"]);
    fetched_ = std::move(record);
  }
  if (auto& j = active) {
    if (j->contains("values") && (*j)["values"].is_object()) active_ = ValuesFrom((*j)["values"]);
  }
}

// Caller holds mutex_.
void RemoteConfigDesktopService::SaveFetched() {
  // Without a data directory the values live in memory for this run only. A failed write is logged
  // and does not undo the fetch.
  if (options_.dataDir.empty() || !fetched_) return;
  engine::files::CreateDirectories(Dir());
  nlohmann::json j{{"url", fetched_->url}, {"fetchedAtUtc", fetched_->fetchedAtUtc}, {"values", fetched_->values}};
  std::string error;
  if (!engine::files::WriteFileAtomic(engine::files::Join(Dir(), "fetched.json"), j.dump(2), &error))
    engine::Log::Error("RemoteConfig: cannot keep the fetched values: " + error);
}

// Caller holds mutex_.
void RemoteConfigDesktopService::SaveActive() {
  if (options_.dataDir.empty()) return;
  engine::files::CreateDirectories(Dir());
  std::string error;
  if (!engine::files::WriteFileAtomic(engine::files::Join(Dir(), "active.json"),
                                      nlohmann::json{{"values", active_}}.dump(2), &error))
    engine::Log::Error("RemoteConfig: cannot keep the active values: " + error);
}

void RemoteConfigDesktopService::SetDefaults(const std::map<std::string, Platform::RemoteConfigDefault>& defaults) {
  std::lock_guard lock(mutex_);
  // The new set replaces the old one: a key missing from the new map loses its default.
  defaults_.clear();
  for (const auto& [k, v] : defaults) defaults_[k] = RemoteConfigValue::TextOf(v);
}

void RemoteConfigDesktopService::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
  worker_.Post([this, cacheExpirationSeconds, done = std::move(done)] { Fetch(cacheExpirationSeconds, done); });
}

void RemoteConfigDesktopService::Fetch(double cacheExpirationSeconds, const std::function<void(TaskStatus)>& done) {
  // Example with a record from time 1000 and an expiration of 60: at 1059 the record still
  // answers, at 1060 a download starts. At 990, after the clock was set back, it also downloads,
  // as does a changed URL or an expiration of 0.
  const double now = clock_.UtcNow().UnixSeconds();
  {
    std::lock_guard lock(mutex_);
    if (fetched_ && fetched_->url == options_.url && now - fetched_->fetchedAtUtc < cacheExpirationSeconds &&
        now >= fetched_->fetchedAtUtc) {
      if (done) done(TaskStatus::RanToCompletion);
      return;
    }
  }
  std::string error;
  // mutex_ is not held here, so GetValue and Keys do not wait for a slow download.
  std::optional<Values> values = Download(error);
  if (!values) {
    engine::Log::Error("RemoteConfig: fetching " + UrlForLog(options_.url) + " failed: " + error);
    if (done) done(TaskStatus::Faulted);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // The clock is read again, so the age counts from the end of the download and not from its
    // start.
    fetched_ = FetchRecord{options_.url, clock_.UtcNow().UnixSeconds(), std::move(*values)};
    SaveFetched();
  }
  if (done) done(TaskStatus::RanToCompletion);
}

std::optional<RemoteConfigDesktopService::Values> RemoteConfigDesktopService::Download(std::string& error) {
  const std::string& url = options_.url;
  std::string text;
  // An empty URL is a successful fetch of no values. Activating that result clears values
  // activated earlier, and lookups fall back to the defaults.
  if (url.empty()) {
    return Values{};
  } else if (IsHttp(url)) {
    if (!http_) {
      error = "no HTTP client";
      return std::nullopt;
    }
    Platform::HttpResponse response = http_->Get(url, options_.fetchTimeoutSeconds);
    // A transport failure carries its own error text; a reply that arrived with a bad status is
    // reported by its number.
    if (!response.transportOk) {
      error = response.error;
      return std::nullopt;
    }
    if (!response.ok()) {
      error = "HTTP status " + std::to_string(response.status);
      return std::nullopt;
    }
    text = std::move(response.body);
  } else if (url.find("://") != std::string::npos && !StartsWith(url, "file://")) {
    error = "only http, https and local files are fetched";
    return std::nullopt;
  } else {
    const std::string path = StartsWith(url, "file://") ? url.substr(7) : url;
    auto file = engine::files::ReadFile(path);
    if (!file) {
      error = "cannot read the file";
      return std::nullopt;
    }
    text = std::move(*file);
  }
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the document is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "the document is not a JSON object";
    return std::nullopt;
  }
  return ValuesFrom(j);
}

void RemoteConfigDesktopService::ActivateAsync(std::function<void(TaskStatus, bool)> done) {
  worker_.Post([this, done = std::move(done)] {
    bool activated = false;
    {
      std::lock_guard lock(mutex_);
      // With nothing fetched, or with values equal to the active ones, nothing is written and the
      // answer is false, though the task still counts as completed.
      if (fetched_ && fetched_->values != active_) {
        active_ = fetched_->values;
        activated = true;
        SaveActive();
      }
    }
    // Called after the lock is released, so the callback may read values through GetValue, which
    // takes mutex_ itself.
    if (done) done(TaskStatus::RanToCompletion, activated);
  });
}

RemoteConfigValue RemoteConfigDesktopService::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  // A fetched key wins even when its text is empty, so a JSON null in the document hides the
  // default. A key in neither map gives a default-constructed value.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteConfigValue::Source::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteConfigValue::Source::Default};
  return {};
}

std::vector<std::string> RemoteConfigDesktopService::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  // Active keys come first, then defaults not already listed: active {a, c} with defaults {b, c}
  // gives a, c, b, so the whole list is not sorted.
  for (const auto& [k, v] : active_) keys.push_back(k);
  for (const auto& [k, v] : defaults_)
    if (!active_.contains(k)) keys.push_back(k);
  return keys;
}

}  // namespace Tidekit::Desktop
