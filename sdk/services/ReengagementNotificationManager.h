#pragma once
// ReengagementNotificationManager: brings the player back with local
// notifications. Their texts and timings come from the remote value
// "reengagement" (or the settings' default JSON). Nothing is scheduled
// while the game runs: when the app goes to the background every valid
// entry is scheduled, its fire times counted from that moment, and when it
// comes back everything scheduled or shown is cancelled. It also listens
// to the push-messaging service and logs its token's arrival (never the
// token) and the messages that come.
//
// A settings object (Settings/ReengagementNotificationManager), started by
// the start-up when its settings exist. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "sdk/core/SettingsObject.h"
#include "sdk/platform/IPushMessaging.h"
#include "sdk/services/AndroidLocalPushNotification.h"
#include "sdk/services/ReengagementRemoteConfig.h"

namespace Tidekit::Notifications {

class ReengagementNotificationManager final : public SettingsObject<ReengagementNotificationManager> {
 public:
  static constexpr std::string_view ClassName = "ReengagementNotificationManager";
  static constexpr const char* ReengagementRemoteConfigKey = "reengagement";
  enum class Mode { DefaultJson = 0, RemoteConfig = 1 };

  ReengagementNotificationManager();
  ~ReengagementNotificationManager() override;

  // Settings.
  bool useNotifications = true;
  std::string defaultReengagementRemoteConfigJson;
  bool showsDebugLog = false;
  /// Where a development build takes its entries from; a release build
  /// always asks the remote configuration.
  Mode modeInDevelopmentBuild = Mode::DefaultJson;

  /// The configuration accepted last; none before.
  std::optional<ReengagementRemoteConfig> reengagementConfig;

  /// Once: the notification layer, then the entries, then a clean slate
  /// (nothing left over from an earlier run stays scheduled or shown).
  void Init() override;
  void LoadReengagementNotifications();
  /// Keeps `config` (unless `isForCheck`) and listens to suspend and resume
  /// when it has a valid entry. False when it has none.
  bool ValidateReengagementRemoteConfig(std::optional<ReengagementRemoteConfig> config, bool isForCheck);
  /// The app goes to the background: every valid entry and its repeats.
  void ScheduleReengagementNotifications();
  /// The app comes back (and at start): cancels everything.
  void HideAndCancelReengagementNotifications();
  /// Whether the default JSON holds a valid entry (a check for tools).
  bool DecodeDefaultReengagementRemoteConfigJson();

  void OnTokenReceived(const std::string& sender, const std::string& token);
  void OnMessageReceived(const std::string& sender, const Platform::PushMessage& message);

  /// Written only with showsDebugLog in a development build.
  void ShowLog(const std::string& message) const;

  /// The notification layer, made on first use.
  ILocalPushNotification& localPushNotification();
  /// Replaces the layer (tests).
  void SetLocalPushNotification(std::unique_ptr<ILocalPushNotification> layer);
  [[nodiscard]] bool isListeningToLifecycle() const { return suspendListener_ != 0; }

  friend void from_json(const nlohmann::json& j, ReengagementNotificationManager& m);

 private:
  void StopListeningToLifecycle();
  void SubscribeMessaging();
  void UnsubscribeMessaging();

  std::unique_ptr<ILocalPushNotification> localPushNotification_;
  int suspendListener_ = 0;
  int resumeListener_ = 0;
  std::shared_ptr<Platform::IPushMessaging> messaging_;
  int tokenListener_ = 0;
  int messageListener_ = 0;
  // Callbacks that come after this manager is gone find this expired.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace Tidekit::Notifications
