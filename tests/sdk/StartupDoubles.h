#pragma once
// Doubles of the phone services a whole SDK start-up meets: a consent
// platform that needs no form, and a notification service that keeps what
// is scheduled until it is cancelled.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/platform/ILocalNotificationService.h"
#include "sdk/platform/IUserMessagingPlatform.h"

namespace Tidekit::testing {

class QuietUmp final : public Platform::IUserMessagingPlatform {
 public:
  void RequestConsentInfoUpdate(bool, Done done) override { done(std::nullopt); }
  int GetConsentStatus() const override { return static_cast<int>(Platform::UmpConsentStatus::NotRequired); }
  void LoadAndShowConsentFormIfRequired(Done done) override { done(std::nullopt); }
  void Reset() override {}
};

struct PendingNotifications final : Platform::ILocalNotificationService {
  std::vector<Platform::LocalNotification> pending;
  void RegisterChannel(const Platform::NotificationChannel&) override {}
  void RequestPermission(const std::string&, std::function<void(Platform::PermissionAnswer)>) override {}
  int Schedule(const Platform::LocalNotification& n) override {
    pending.push_back(n);
    return static_cast<int>(pending.size());
  }
  void CancelAllScheduled() override { pending.clear(); }
  void CancelAllDisplayed() override {}
};

}  // namespace Tidekit::testing
