#pragma once
// AndroidLocalPushNotification: the thin layer between the re-engagement
// manager and the phone's local-notification service: one high-importance
// channel, the permission to post, notifications scheduled by delay or by
// local time, and cancelling everything the app has scheduled or shown.
// With notifications switched off it sends and cancels nothing. Each call to
// the service is logged with its arguments. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "sdk/platform/ILocalNotificationService.h"

namespace Tidekit::Notifications {

class ILocalPushNotification {
 public:
  virtual ~ILocalPushNotification() = default;
  virtual void Init() = 0;
  [[nodiscard]] virtual bool InitializedLocalPushNotification() const = 0;
  virtual void AllClear() = 0;
  /// Fires `elapsedSeconds` from now.
  virtual void SetNotification(const std::string& title, const std::string& message, int32_t badgeCount,
                               int64_t elapsedSeconds) = 0;
  /// Fires at the local time `dateTime`.
  virtual void SetNotification(const std::string& title, const std::string& message, int32_t badgeCount,
                               engine::DateTime dateTime) = 0;
};

class AndroidLocalPushNotification final : public ILocalPushNotification {
 public:
  static constexpr const char* ChannelId = "CHANEL_ID";
  static constexpr const char* ChannelName = "AndroidNotificationChannelName";
  static constexpr const char* ChannelDescription = "AndroidNotificationChannelDescription";
  static constexpr const char* PostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";
  static constexpr const char* SmallIcon = "ic_stat_notify_small";
  static constexpr const char* LargeIcon = "ic_stat_notify_large";
  static constexpr int ImportanceHigh = 4;

  /// `useNotifications` is read on every call (the manager's switch);
  /// `service` null: the installed ILocalNotificationService, asked each
  /// time (nothing happens, with a warning, when none is installed).
  explicit AndroidLocalPushNotification(std::function<bool()> useNotifications,
                                        std::shared_ptr<Platform::ILocalNotificationService> service = nullptr);

  void Init() override;
  [[nodiscard]] bool InitializedLocalPushNotification() const override { return initializedLocalPushNotification; }
  void AllClear() override;
  void SetNotification(const std::string& title, const std::string& message, int32_t badgeCount,
                       int64_t elapsedSeconds) override;
  void SetNotification(const std::string& title, const std::string& message, int32_t badgeCount,
                       engine::DateTime dateTime) override;

  [[nodiscard]] bool UseNotifications() const { return useNotifications_ && useNotifications_(); }

  bool initializedLocalPushNotification = false;

 private:
  [[nodiscard]] std::shared_ptr<Platform::ILocalNotificationService> Service() const;
  std::function<bool()> useNotifications_;
  std::shared_ptr<Platform::ILocalNotificationService> service_;
};

}  // namespace Tidekit::Notifications
