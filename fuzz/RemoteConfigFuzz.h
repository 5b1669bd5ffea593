#pragma once
// The desktop remote-configuration service as the fuzz targets drive it:
// fetch and activate, waited for (the service answers on its own thread).
#include <chrono>
#include <future>

#include "platform/desktop/services/RemoteConfigDesktopService.h"

namespace fuzzsupport {

inline engine::ManualClock& RemoteConfigClock() {
  static engine::ManualClock* clock = new engine::ManualClock();
  return *clock;
}

/// Fetch (no cache: always from the document), then activate. False when
/// the fetch failed.
inline bool FetchAndActivate(Tidekit::Desktop::RemoteConfigDesktopService& service) {
  std::promise<bool> fetched;
  service.FetchAsync(0, [&](Tidekit::Platform::TaskStatus s) {
    fetched.set_value(s == Tidekit::Platform::TaskStatus::RanToCompletion);
  });
  if (!fetched.get_future().get()) return false;
  std::promise<void> activated;
  service.ActivateAsync([&](Tidekit::Platform::TaskStatus, bool) { activated.set_value(); });
  activated.get_future().wait();
  return true;
}

/// Every reading of every current value, as the manager's getters make them.
inline void ReadEveryValue(const Tidekit::Desktop::RemoteConfigDesktopService& service) {
  for (const std::string& key : service.Keys()) {
    const Tidekit::Platform::RemoteConfigValue v = service.GetValue(key);
    (void)v.BooleanValue();
    (void)v.LongValue();
    (void)v.DoubleValue();
  }
}

}  // namespace fuzzsupport
