/*
 * Answers the Firebase calls locally and logs them as JSON lines. The two Async methods post their
 * answer to the worker and return true at once, so their callbacks run on the worker's thread; the
 * other calls log on the caller's thread. The dependency check does not gate them: they work
 * before it has answered.
 */
#include "platform/desktop/services/FirebaseDesktopService.h"

#include <random>

namespace Tidekit::Desktop {

using Platform::DependencyStatus;
using Platform::TaskStatus;

namespace {
std::string RandomHex(size_t n) {
  std::random_device rd;
  std::string out;
  const char* digits = "0123456789abcdef";
  for (size_t i = 0; i < n; ++i) out += digits[rd() % 16];
  return out;
}
}  // namespace

FirebaseDesktopService::FirebaseDesktopService(const std::string& dataDir, const engine::Clock& clock,
                                               double readyDelaySeconds)
    : lines_(dataDir, "firebase.jsonl", clock),
      readyDelay_(readyDelaySeconds),
      installationToken_("desktop-installation-" + RandomHex(24)),
      worker_(clock) {}

bool FirebaseDesktopService::CheckAndFixDependenciesAsync(std::function<void(TaskStatus, DependencyStatus)> done) {
  worker_.PostAfter(readyDelay_, [this, done = std::move(done)] {
    lines_.Call("CheckAndFixDependencies", {{"status", "Available"}});
    if (done) done(TaskStatus::RanToCompletion, DependencyStatus::Available);
  });
  return true;
}

void FirebaseDesktopService::SetAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  lines_.Call("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void FirebaseDesktopService::SetCrashlyticsCollectionEnabled(bool enabled) {
  lines_.Call("SetCrashlyticsCollectionEnabled", {{"enabled", enabled}});
}

void FirebaseDesktopService::LogEvent(const std::string& name,
                                      const std::vector<Platform::FirebaseParameter>& parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  // The flag is read as the event is logged, so a later switch does not alter earlier lines.
  lines_.Event(name, std::move(params), {{"collectionEnabled", collectionEnabled_.load()}});
}

void FirebaseDesktopService::SetUserId(const std::string& userId) { lines_.Call("SetUserId", {{"userId", userId}}); }

void FirebaseDesktopService::SetCrashlyticsUserId(const std::string& userId) {
  lines_.Call("SetCrashlyticsUserId", {{"userId", userId}});
}

void FirebaseDesktopService::SetUserProperty(const std::string& name, const std::string& value) {
  lines_.Call("SetUserProperty", {{"name", name}, {"value", value}});
}

bool FirebaseDesktopService::GetInstallationsTokenAsync(bool forceRefresh,
                                                        std::function<void(TaskStatus, const std::string&)> done) {
  worker_.PostAfter(0.2, [this, forceRefresh, done = std::move(done)] {
    // After construction the token is touched only by these tasks on the worker's thread, so it
    // needs no lock. Without forceRefresh repeated calls answer with the same token; with it a new
    // one is in place before the answer.
    if (forceRefresh) installationToken_ = "desktop-installation-" + RandomHex(24);
    lines_.Call("GetInstallationsToken", {{"forceRefresh", forceRefresh}});
    // The callback gets a reference to the member, which a later refresh overwrites, so it must
    // copy what it wants to keep.
    if (done) done(TaskStatus::RanToCompletion, installationToken_);
  });
  return true;
}

}  // namespace Tidekit::Desktop
