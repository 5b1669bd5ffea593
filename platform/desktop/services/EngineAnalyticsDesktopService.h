#pragma once
// The engine's analytics service on the desktop: it starts when made and is
// ready after `readyDelaySeconds`, on its own thread; custom events sent
// before are kept and written, in order, once it is ready. Events go to
// analytics/engine.jsonl.
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/services/AnalyticsJsonLines.h"
#include "platform/desktop/services/AnalyticsWorker.h"
#include "sdk/platform/IEngineAnalyticsService.h"

namespace Tidekit::Desktop {

class EngineAnalyticsDesktopService final : public Platform::IEngineAnalyticsService {
 public:
  /// Returns once what is due by now on the run's clock has been done.
  void Settle() { worker_.Settle(); }
  EngineAnalyticsDesktopService(const std::string& dataDir, const engine::Clock& clock, double readyDelaySeconds = 1.0);

  void CustomEvent(const std::string& name) override;
  void CustomEvent(const std::string& name, const Platform::EngineAnalyticsParameters& parameters) override;

  [[nodiscard]] bool IsReady();
  [[nodiscard]] const std::string& path() const { return lines_.path(); }

 private:
  void Record(const std::string& name, nlohmann::json parameters);

  AnalyticsJsonLines lines_;
  std::mutex mutex_;
  bool ready_ = false;                                           // guarded by mutex_
  std::vector<std::pair<std::string, nlohmann::json>> pending_;  // guarded by mutex_
  AnalyticsWorker worker_;                                       // last: stops before the rest goes
};

}  // namespace Tidekit::Desktop
