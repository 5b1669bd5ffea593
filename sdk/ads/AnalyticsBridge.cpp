/*
 * Keeps the process-wide analytics bridge behind a mutex and creates a built-in one when none is
 * installed. The built-in bridge sends nothing but still answers whether a name is new.
 */
#include "sdk/ads/AnalyticsBridge.h"

#include <mutex>
#include <set>
#include <string>

#include "sdk/core/ProcessStatics.h"

namespace Tidekit {
namespace {

// Before the analytics manager is wired in: remembers sent names only.
class NamesOnlyBridge final : public IAnalyticsBridge {
 public:
  bool SendEvent(const Analytics::IEventKey& key, std::vector<Analytics::EventValue>) override {
    std::lock_guard lock(mutex_);
    // Both send methods share this set, so a name passed here first makes a later SendUniqueEvent
    // return false.
    names_.insert(key.EventName());
    return false;
  }
  bool SendUniqueEvent(const Analytics::IEventKey& key, std::vector<Analytics::EventValue>) override {
    std::lock_guard lock(mutex_);
    return names_.insert(key.EventName()).second;
  }
  void SendAdRevenueEvent(const Ads::AdRevenue&) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}

 private:
  std::mutex mutex_;
  std::set<std::string> names_;
};

std::mutex gMutex;
std::shared_ptr<IAnalyticsBridge> gBridge;

std::shared_ptr<IAnalyticsBridge> Builtin() {
  auto b = std::make_shared<NamesOnlyBridge>();
  // The static runs the registration once per process, however often a bridge is built; the
  // registered reset clears gBridge, and the next Get starts with no names.
  static const bool registered = [] {
    ProcessStatics::Register(&gBridge, [] { AnalyticsBridge::Install(nullptr); });
    return true;
  }();
  (void)registered;
  return b;
}

}  // namespace

std::shared_ptr<IAnalyticsBridge> AnalyticsBridge::Get() {
  std::lock_guard lock(gMutex);
  if (!gBridge) gBridge = Builtin();
  // The caller shares ownership, so its bridge outlives a later Install.
  return gBridge;
}

void AnalyticsBridge::Install(std::shared_ptr<IAnalyticsBridge> bridge) {
  std::lock_guard lock(gMutex);
  gBridge = std::move(bridge);
}

bool AnalyticsBridge::SendUniqueNamed(const std::string& name) {
  const Analytics::EventKey<> key(name);
  return Get()->SendUniqueEvent(key, {});
}

}  // namespace Tidekit
