/*
 * Keeps the plugged-in ad services as shared pointers in one function-local static; setters store
 * through Put and getters copy through Take, under a single mutex.
 */
#include "sdk/platform/AdSdkRegistry.h"

#include <mutex>

#include "sdk/platform/IAppOpenAdSdk.h"
#include "sdk/platform/IHeaderBiddingSdk.h"
#include "sdk/platform/IMaxSdk.h"
#include "sdk/platform/ITrackingStatus.h"

namespace Tidekit::Platform {
namespace {

struct Slots {
  std::mutex mutex;
  std::shared_ptr<IMaxSdk> max;
  std::shared_ptr<IHeaderBiddingSdk> bidding;
  std::shared_ptr<IAppOpenAdSdk> appOpen;
  std::shared_ptr<ITrackingStatus> tracking;
};

// Built on first use, so a call during another file's static initialisation still finds a
// constructed mutex.
Slots& S() {
  static Slots s;
  return s;
}

template <class T>
void Put(std::shared_ptr<T>& slot, std::shared_ptr<T> value) {
  std::lock_guard lock(S().mutex);
  slot = std::move(value);
}
// The copy is made under the lock and shares ownership, so the caller's service outlives a later
// replacement or Clear.
template <class T>
std::shared_ptr<T> Take(const std::shared_ptr<T>& slot) {
  std::lock_guard lock(S().mutex);
  return slot;
}

}  // namespace

// S().max only binds a reference here; the pointer itself is touched inside Put, under the lock.
void AdSdkRegistry::SetMaxSdk(std::shared_ptr<IMaxSdk> sdk) { Put(S().max, std::move(sdk)); }
void AdSdkRegistry::SetHeaderBiddingSdk(std::shared_ptr<IHeaderBiddingSdk> sdk) { Put(S().bidding, std::move(sdk)); }
void AdSdkRegistry::SetAppOpenAdSdk(std::shared_ptr<IAppOpenAdSdk> sdk) { Put(S().appOpen, std::move(sdk)); }
void AdSdkRegistry::SetTrackingStatus(std::shared_ptr<ITrackingStatus> status) { Put(S().tracking, std::move(status)); }
std::shared_ptr<IMaxSdk> AdSdkRegistry::MaxSdk() { return Take(S().max); }
std::shared_ptr<IHeaderBiddingSdk> AdSdkRegistry::HeaderBiddingSdk() { return Take(S().bidding); }
std::shared_ptr<IAppOpenAdSdk> AdSdkRegistry::AppOpenAdSdk() { return Take(S().appOpen); }
std::shared_ptr<ITrackingStatus> AdSdkRegistry::TrackingStatus() { return Take(S().tracking); }

// Resets the slots directly, since calling Put here would lock the same non-recursive mutex twice.
void AdSdkRegistry::Clear() {
  std::lock_guard lock(S().mutex);
  S().max.reset();
  S().bidding.reset();
  S().appOpen.reset();
  S().tracking.reset();
}

}  // namespace Tidekit::Platform
