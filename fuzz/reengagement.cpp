// The re-engagement schedule, from the remote value "reengagement" (or the
// settings' default JSON) to the firing times the manager hands to the
// notification service on suspend: every valid entry's first firing and
// its repeats. Any text: no crash, and every firing of a valid entry lies
// after now.
#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "sdk/services/ReengagementRemoteConfig.h"

using Tidekit::Notifications::ReengagementRemoteConfig;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  auto config = ReengagementRemoteConfig::Parse(std::string(fuzzsupport::Text(data, size)));
  if (!config) return 0;
  const engine::DateTime now = engine::DateTime::FromCivil(2026, 3, 14, 21, 30, 0);
  for (auto& n : config->GetValidNotifications(now)) {
    fuzzsupport::Require(n.IsValid(now), "a notification handed out as valid is not");
    const engine::DateTime first = n.Schedule(now);
    fuzzsupport::Require(first > now, "a valid notification fires before now");
    const int count = n.RepeatCount();
    fuzzsupport::Require(count >= 1, "a valid notification fires no time");
    // The manager schedules firings 0 .. count-1; the first few and the
    // last stand for them all (the times only grow).
    std::vector<int> firings;
    for (int i = 0; i < std::min(count, 8); ++i) firings.push_back(i);
    firings.push_back(count - 1);
    for (int i : firings) {
      const engine::DateTime at = first.AddSeconds(i * n.RepeatInterval());
      fuzzsupport::Require(at >= first, "a repeat fires before the first firing");
      (void)at.FormatCompact();
    }
    (void)n.Title();
    (void)n.Body();
  }
  (void)config->ToString();
  return 0;
}
