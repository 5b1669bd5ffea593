#pragma once
// The social network's app-events service on the desktop: initialises after
// `readyDelaySeconds` on its own thread and writes every app event and call
// to analytics/facebook.jsonl.
#include <atomic>
#include <string>

#include "platform/desktop/services/AnalyticsJsonLines.h"
#include "platform/desktop/services/AnalyticsWorker.h"
#include "sdk/platform/IFacebookService.h"

namespace Tidekit::Desktop {

class FacebookDesktopService final : public Platform::IFacebookService {
 public:
  /// Returns once what is due by now on the run's clock has been done.
  void Settle() { worker_.Settle(); }
  FacebookDesktopService(const std::string& dataDir, const engine::Clock& clock, double readyDelaySeconds = 1.0);

  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const Platform::FacebookParameters& parameters) override;

  [[nodiscard]] const std::string& path() const { return lines_.path(); }

 private:
  AnalyticsJsonLines lines_;
  double readyDelay_;
  std::atomic<bool> initialized_{false};
  AnalyticsWorker worker_;  // last: stops before the rest goes
};

}  // namespace Tidekit::Desktop
