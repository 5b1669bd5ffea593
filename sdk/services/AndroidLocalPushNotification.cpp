/*
 * Registers the notification channel, asks for permission to post, and schedules or cancels
 * notifications through the platform service. The date form of SetNotification becomes a delay and
 * goes through the seconds form, so both are logged and scheduled the same way. Apart from
 * registering the channel, the service is called only while UseNotifications is true, which is
 * checked anew on each call.
 */
#include "sdk/services/AndroidLocalPushNotification.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Notifications {
namespace {

// Without a current engine this is a default DateTime, and fire times are then counted from that
// value.
engine::DateTime PushNow() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->clock().Now() : engine::DateTime{};
}

void LogCall(const std::string& line) { engine::Log::Info("AndroidLocalPushNotification: " + line); }

}  // namespace

AndroidLocalPushNotification::AndroidLocalPushNotification(std::function<bool()> useNotifications,
                                                           std::shared_ptr<Platform::ILocalNotificationService> service)
    : useNotifications_(std::move(useNotifications)), service_(std::move(service)) {}

// A service given to the constructor wins over the installed one. The result can be null, so
// callers check it before use.
std::shared_ptr<Platform::ILocalNotificationService> AndroidLocalPushNotification::Service() const {
  if (service_) return service_;
  auto installed = Platform::ServiceSlot<Platform::ILocalNotificationService>::Get();
  if (!installed) engine::Log::Warning("AndroidLocalPushNotification: no local-notification service is installed");
  return installed;
}

void AndroidLocalPushNotification::Init() {
  if (auto service = Service()) {
    LogCall(std::string("RegisterNotificationChannel(") + ChannelId + ", " + ChannelName + ", " +
            std::to_string(ImportanceHigh) + ", " + ChannelDescription + ")");
    // Done before the switch is read, so the channel is registered even when notifications start
    // switched off.
    service->RegisterChannel({ChannelId, ChannelName, ChannelDescription, ImportanceHigh});
    if (UseNotifications()) {
      LogCall(std::string("RequestUserPermission(") + PostNotificationsPermission + ")");
      // The answer is only logged. Init does not wait for it, and scheduling does not depend on
      // it.
      service->RequestPermission(PostNotificationsPermission, [](Platform::PermissionAnswer answer) {
        switch (answer) {
          case Platform::PermissionAnswer::Granted: engine::Log::Info("PermissionGranted"); return;
          case Platform::PermissionAnswer::Denied: engine::Log::Info("PermissionDenied"); return;
          case Platform::PermissionAnswer::DeniedAndDontAskAgain:
            engine::Log::Info("PermissionDeniedAndDontAskAgain");
            return;
        }
      });
    }
  }
  // Set even when no service was found, so it tells that Init has run, not that permission was
  // granted.
  initializedLocalPushNotification = true;
}

void AndroidLocalPushNotification::AllClear() {
  if (!UseNotifications()) return;
  auto service = Service();
  if (!service) return;
  LogCall("CancelAllScheduledNotifications()");
  service->CancelAllScheduled();
  LogCall("CancelAllDisplayedNotifications()");
  service->CancelAllDisplayed();
}

void AndroidLocalPushNotification::SetNotification(const std::string& title, const std::string& message,
                                                   int32_t badgeCount, int64_t elapsedSeconds) {
  if (!UseNotifications()) return;
  auto service = Service();
  if (!service) return;
  Platform::LocalNotification n;
  n.channelId = ChannelId;
  n.title = title;
  n.text = message;
  n.number = badgeCount;
  n.smallIcon = SmallIcon;
  n.largeIcon = LargeIcon;
  n.fireTime = PushNow().AddSeconds(static_cast<double>(elapsedSeconds));
  LogCall("SendNotification(" + title + ", " + message + ", " + std::to_string(badgeCount) + ", " +
          std::to_string(elapsedSeconds) + " s, " + n.fireTime.FormatIso() + ", " + ChannelId + ")");
  service->Schedule(n);
}

void AndroidLocalPushNotification::SetNotification(const std::string& title, const std::string& message,
                                                   int32_t badgeCount, engine::DateTime dateTime) {
  if (!UseNotifications()) return;
  // The distance from now is rounded to whole seconds: a time 89.6 s ahead is scheduled 90 s
  // ahead. The int64_t type selects the overload that takes a delay, so this does not call itself.
  const auto seconds = static_cast<int64_t>(std::llround(dateTime.SecondsSince(PushNow())));
  SetNotification(title, message, badgeCount, seconds);
}

}  // namespace Tidekit::Notifications
