#pragma once
// ILocalNotificationService: the phone's local-notification service as the
// SDK's notification layer uses it: a channel, the permission to post, and
// notifications scheduled for a local time, cancelled all at once. Install
// one with ServiceSlot<ILocalNotificationService>::Install. Main thread;
// the permission answer may come on any thread.
#include <functional>
#include <string>

#include "engine/core/Clock.h"

namespace Tidekit::Platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  ///< 4: high (heads-up)
};

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string text;
  int number = 0;  ///< the badge shown with it
  std::string smallIcon;
  std::string largeIcon;
  engine::DateTime fireTime;  ///< local time
};

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

class ILocalNotificationService {
 public:
  virtual ~ILocalNotificationService() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Asks the user for a runtime permission ("android.permission.POST_NOTIFICATIONS").
  virtual void RequestPermission(const std::string& permission, std::function<void(PermissionAnswer)> answered) = 0;
  /// Returns the notification's id.
  virtual int Schedule(const LocalNotification& notification) = 0;
  /// Every notification of the app that has not fired yet.
  virtual void CancelAllScheduled() = 0;
  /// Every notification of the app that has fired and is still on screen.
  virtual void CancelAllDisplayed() = 0;
};

}  // namespace Tidekit::Platform
