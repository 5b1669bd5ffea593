/*
 * Writes the engine's custom events as JSON lines and holds back those sent before the service is
 * ready. Both CustomEvent overloads go through Record, which queues or writes depending on ready_;
 * the task posted by the constructor flushes the queue on the worker's thread. Each of these steps
 * holds mutex_ throughout, which keeps the events in the order they were recorded.
 */
#include "platform/desktop/services/EngineAnalyticsDesktopService.h"

namespace Tidekit::Desktop {

EngineAnalyticsDesktopService::EngineAnalyticsDesktopService(const std::string& dataDir, const engine::Clock& clock,
                                                             double readyDelaySeconds)
    : lines_(dataDir, "engine.jsonl", clock), worker_(clock) {
  worker_.PostAfter(readyDelaySeconds, [this] {
    // Under the lock, so that no newer event is written before these.
    std::lock_guard lock(mutex_);
    ready_ = true;
    for (auto& [name, params] : pending_) lines_.Event(name, std::move(params));
    pending_.clear();
  });
}

bool EngineAnalyticsDesktopService::IsReady() {
  std::lock_guard lock(mutex_);
  return ready_;
}

void EngineAnalyticsDesktopService::Record(const std::string& name, nlohmann::json parameters) {
  std::lock_guard lock(mutex_);
  if (!ready_)
    pending_.emplace_back(name, std::move(parameters));
  else
    lines_.Event(name, std::move(parameters));
}

void EngineAnalyticsDesktopService::CustomEvent(const std::string& name) { Record(name, nlohmann::json::object()); }

void EngineAnalyticsDesktopService::CustomEvent(const std::string& name,
                                                const Platform::EngineAnalyticsParameters& parameters) {
  nlohmann::json params = nlohmann::json::object();
  // The visit stores each value as the type the variant holds, so a number is not turned into
  // text.
  for (const auto& [k, v] : parameters) std::visit([&params, &key = k](const auto& x) { params[key] = x; }, v);
  Record(name, std::move(params));
}

}  // namespace Tidekit::Desktop
