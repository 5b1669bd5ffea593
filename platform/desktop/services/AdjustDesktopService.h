#pragma once
// The attribution service on the desktop: after Start it becomes ready
// after `readyDelaySeconds` on its own thread, then reports the attribution
// (from assets/Settings/DesktopDevice.json, "organic" by default) and the
// device id (kept in <data dir>/analytics/adjust_device.json, so it stays
// the same across runs). Every call is written to analytics/adjust.jsonl;
// the app token is not written down.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/services/AnalyticsJsonLines.h"
#include "platform/desktop/services/AnalyticsWorker.h"
#include "sdk/platform/IAdjustService.h"

namespace Tidekit::Desktop {

class AdjustDesktopService final : public Platform::IAdjustService {
 public:
  /// Returns once what is due by now on the run's clock has been done.
  void Settle() { worker_.Settle(); }
  AdjustDesktopService(const std::string& dataDir, const engine::Clock& clock, Platform::AdjustAttribution attribution,
                       double readyDelaySeconds = 1.0);

  void Start(const Platform::AdjustConfig& config) override;
  void SetEnabled(bool enabled) override;
  void TrackMeasurementConsent(bool granted) override;
  void OnPause() override;
  void OnResume() override;
  void TrackEvent(const Platform::AdjustEvent& event) override;
  void TrackAdRevenue(const Platform::AdjustAdRevenue& revenue) override;
  void GetAdid(std::function<void(std::string)> done) override;
  void GetAttribution(std::function<void(const Platform::AdjustAttribution&)> done) override;
  void UpdateConversionValue(int value, const std::string& coarseValue, bool lockWindow,
                             std::function<void(std::string)> done) override;

  [[nodiscard]] const std::string& path() const { return lines_.path(); }
  [[nodiscard]] static nlohmann::json ToJson(const Platform::AdjustAttribution& a);

 private:
  // Runs `task` on the worker once the service is ready.
  void WhenReady(std::function<void()> task);

  AnalyticsJsonLines lines_;
  Platform::AdjustAttribution attribution_;
  std::string adid_;
  double readyDelay_;
  std::mutex mutex_;
  bool started_ = false;                        // guarded by mutex_
  bool ready_ = false;                          // guarded by mutex_
  std::vector<std::function<void()>> waiting_;  // guarded by mutex_
  AnalyticsWorker worker_;                      // last: stops before the rest goes
};

}  // namespace Tidekit::Desktop
