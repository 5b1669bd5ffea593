/*
 * Logs the calls and app events of the Facebook service as JSON lines. Only Init has a second
 * half, which runs on the worker's thread after readyDelay_; the other calls hand their line to
 * lines_ at once and do not depend on Init having finished.
 */
#include "platform/desktop/services/FacebookDesktopService.h"

namespace Tidekit::Desktop {

FacebookDesktopService::FacebookDesktopService(const std::string& dataDir, const engine::Clock& clock,
                                               double readyDelaySeconds)
    : lines_(dataDir, "facebook.jsonl", clock), readyDelay_(readyDelaySeconds), worker_(clock) {}

void FacebookDesktopService::Init(std::function<void()> onInitComplete) {
  lines_.Call("Init");
  worker_.PostAfter(readyDelay_, [this, done = std::move(onInitComplete)] {
    // Set before the callback runs, so code called from it already sees IsInitialized() as true.
    initialized_ = true;
    lines_.Call("InitComplete");
    if (done) done();
  });
}

void FacebookDesktopService::ActivateApp() { lines_.Call("ActivateApp"); }

void FacebookDesktopService::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  lines_.Call("SetDataProcessingOptions", {{"options", options}, {"country", country}, {"state", state}});
}

void FacebookDesktopService::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                         const Platform::FacebookParameters& parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [k, v] : parameters) std::visit([&params, &key = k](const auto& x) { params[key] = x; }, v);
  nlohmann::json extra = nlohmann::json::object();
  // Left out when no value was given, so a sum of 0 differs from none.
  if (valueToSum) extra["valueToSum"] = *valueToSum;
  lines_.Event(name, std::move(params), std::move(extra));
}

}  // namespace Tidekit::Desktop
