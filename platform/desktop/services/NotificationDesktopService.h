#pragma once
// NotificationDesktopService: the phone's local-notification service on the
// desktop. It keeps the app's channels, the permission answer and every
// scheduled notification in <data dir>/notifications.json, rewritten
// atomically on each change, so a developer can see what the phone would
// show and when:
//
//   {"permission": "granted",
//    "channels": [{"id": "CHANEL_ID", "name": "...", "description": "...", "importance": 4}],
//    "notifications": [{"id": 1, "channel": "CHANEL_ID", "title": "...", "text": "...", "badge": 1,
//                       "smallIcon": "...", "largeIcon": "...", "fireTime": "2026-01-02 10:00:00"}]}
//
// A notification whose fire time has passed counts as shown; cancelling the
// scheduled ones removes the others. What an earlier run left in the file
// is read back at start, so the app's cancel at start clears it.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sdk/platform/ILocalNotificationService.h"

namespace Tidekit::Desktop {

class NotificationDesktopService final : public Platform::ILocalNotificationService {
 public:
  static constexpr const char* FileName = "notifications.json";

  /// The clock tells which notifications have fired; it must outlive the service.
  NotificationDesktopService(std::string dataDir, const engine::Clock& clock,
                             Platform::PermissionAnswer answer = Platform::PermissionAnswer::Granted);

  void RegisterChannel(const Platform::NotificationChannel& channel) override;
  void RequestPermission(const std::string& permission,
                         std::function<void(Platform::PermissionAnswer)> answered) override;
  int Schedule(const Platform::LocalNotification& notification) override;
  void CancelAllScheduled() override;
  void CancelAllDisplayed() override;

  /// Scheduled and shown notifications, in the order they were scheduled.
  [[nodiscard]] std::vector<Platform::LocalNotification> Notifications() const;
  [[nodiscard]] std::string FilePath() const;

  /// Makes a service the SDK's local-notification service.
  static std::shared_ptr<NotificationDesktopService> Install(std::string dataDir, const engine::Clock& clock);

 private:
  struct Entry {
    int id;
    Platform::LocalNotification notification;
  };
  void Load();
  void Save() const;  // under mutex_

  std::string dataDir_;
  const engine::Clock& clock_;
  Platform::PermissionAnswer answer_;
  mutable std::mutex mutex_;
  std::vector<Platform::NotificationChannel> channels_;
  std::vector<Entry> entries_;
  std::string permission_ = "not asked";
  int nextId_ = 1;
  // Shared with the writes still queued, which may end after the service.
  std::shared_ptr<std::atomic<bool>> writeFailureTold_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Tidekit::Desktop
