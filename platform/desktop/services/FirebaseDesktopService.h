#pragma once
// The analytics service on the desktop: starts like the real one (the
// dependency check answers after `readyDelaySeconds`, on its own thread)
// and writes every event and call to analytics/firebase.jsonl. Events while
// collection is switched off are still written, marked
// "collectionEnabled": false. The installations token is answered but
// never written down.
#include <atomic>
#include <memory>
#include <string>

#include "platform/desktop/services/AnalyticsJsonLines.h"
#include "platform/desktop/services/AnalyticsWorker.h"
#include "sdk/platform/IFirebaseAnalyticsService.h"

namespace Tidekit::Desktop {

class FirebaseDesktopService final : public Platform::IFirebaseAnalyticsService {
 public:
  /// Returns once what is due by now on the run's clock has been done.
  void Settle() { worker_.Settle(); }
  FirebaseDesktopService(const std::string& dataDir, const engine::Clock& clock, double readyDelaySeconds = 1.0);

  bool CheckAndFixDependenciesAsync(
      std::function<void(Platform::TaskStatus, Platform::DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetCrashlyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::vector<Platform::FirebaseParameter>& parameters) override;
  void SetUserId(const std::string& userId) override;
  void SetCrashlyticsUserId(const std::string& userId) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  bool GetInstallationsTokenAsync(bool forceRefresh,
                                  std::function<void(Platform::TaskStatus, const std::string&)> done) override;

  [[nodiscard]] const std::string& path() const { return lines_.path(); }

 private:
  AnalyticsJsonLines lines_;
  double readyDelay_;
  std::atomic<bool> collectionEnabled_{true};
  std::string installationToken_;
  AnalyticsWorker worker_;  // last: stops before the rest goes
};

}  // namespace Tidekit::Desktop
