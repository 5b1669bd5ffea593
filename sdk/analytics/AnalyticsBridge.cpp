/*
 * Holds the process-wide analytics bridge behind a mutex and builds the default one on the first
 * Get() that finds none. Install(nullptr) empties the slot, so the following Get() builds a new
 * default.
 */
#include "sdk/analytics/AnalyticsBridge.h"

#include <mutex>
#include <string>

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"

namespace Tidekit {
namespace {

std::mutex gBridgeMutex;
std::shared_ptr<IAnalyticsBridge> gBridge;

// Called with gBridgeMutex held. The function-local static registers the reset only once, however
// often the default is rebuilt.
std::shared_ptr<IAnalyticsBridge> Builtin() {
  auto b = Analytics::AnalyticsManager::CreateBridge();
  static const bool registered = [] {
    ProcessStatics::Register(&gBridge, [] { AnalyticsBridge::Install(nullptr); });
    return true;
  }();
  (void)registered;
  return b;
}

}  // namespace

std::shared_ptr<IAnalyticsBridge> AnalyticsBridge::Get() {
  std::lock_guard lock(gBridgeMutex);
  if (!gBridge) gBridge = Builtin();
  // Returns a shared_ptr copy, so a caller's bridge stays alive if another is installed during its
  // call.
  return gBridge;
}

void AnalyticsBridge::Install(std::shared_ptr<IAnalyticsBridge> bridge) {
  std::lock_guard lock(gBridgeMutex);
  gBridge = std::move(bridge);
}

bool IAnalyticsBridge::IsDemoBundleId() const {
  using Analytics::AnalyticsServices;
  // The settings load on the main thread; a report from a service's thread
  // finds them loaded by the start-up (or has no demo identifier to match).
  const bool mayLoad = MainThreadActionContainer::mainThreadId() == MainThreadActionContainer::kUnknownThreadId ||
                       MainThreadActionContainer::IsInMainThread();
  // Off the main thread, settings not yet loaded give false instead of being loaded here.
  if (!mayLoad && !AnalyticsServices::IsLoaded()) return false;
  return AnalyticsServices::Instance().IsDemoBundleId();
}

bool AnalyticsBridge::SendUniqueNamed(const std::string& name) {
  const Analytics::EventKey<> key(name);
  return Get()->SendUniqueEvent(key, {});
}

}  // namespace Tidekit
