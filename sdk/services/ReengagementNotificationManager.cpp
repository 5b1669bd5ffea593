/*
 * Loads re-engagement entries, keeps the valid ones and ties them to the app's suspend and resume
 * events. Init waits for the notification layer and then loads; the entries pass through
 * ValidateReengagementRemoteConfig, which stores the configuration and registers the two lifecycle
 * listeners. Suspend then schedules from the stored configuration and resume clears the layer.
 * Callbacks that may run late hold a weak reference to lifetime_ beside `this` and test it before
 * touching a member.
 */
#include "sdk/services/ReengagementNotificationManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/ComponentExtensions.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/services/ApplicationStatusDetector.h"

namespace Tidekit::Notifications {
namespace {

// Without a running engine a default DateTime stands in, so the configuration can still be
// checked.
engine::DateTime ReengagementNow() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->clock().Now() : engine::DateTime{};
}

// Null without an engine; ValidateReengagementRemoteConfig then still keeps the configuration but
// registers no listeners.
ApplicationStatusDetector* Detector() {
  return engine::Engine::CurrentOrNull() ? ApplicationStatusDetector::Instance() : nullptr;
}

}  // namespace

// A missing key keeps the value already in `m`, so partial settings are accepted. A key of the
// wrong type makes nlohmann's value() throw.
void from_json(const nlohmann::json& j, ReengagementNotificationManager& m) {
  m.useNotifications = j.value("useNotifications", m.useNotifications);
  // Read before the object form below, so an object, when present, wins. It is dumped back to text
  // because Parse takes text.
  m.defaultReengagementRemoteConfigJson =
      j.value("defaultReengagementRemoteConfigJson", m.defaultReengagementRemoteConfigJson);
  // The default entries may also be written as JSON rather than as a text.
  if (auto it = j.find("defaultReengagementRemoteConfig"); it != j.end() && it->is_object())
    m.defaultReengagementRemoteConfigJson = it->dump();
  m.showsDebugLog = j.value("showsDebugLog", m.showsDebugLog);
  if (auto it = j.find("modeInDevelopmentBuild"); it != j.end()) {
    using Mode = ReengagementNotificationManager::Mode;
    // The mode may be written as its name or its number: "RemoteConfig" and 1 mean the same.
    if (*it == "DefaultJson" || *it == 0) {
      m.modeInDevelopmentBuild = Mode::DefaultJson;
    } else if (*it == "RemoteConfig" || *it == 1) {
      m.modeInDevelopmentBuild = Mode::RemoteConfig;
    } else {
      // The members read above are already assigned when this throws.
      throw std::invalid_argument("unknown value of modeInDevelopmentBuild: " + it->dump());
    }
  }
}

ReengagementNotificationManager::ReengagementNotificationManager() = default;

// Listeners are removed while all members still exist. lifetime_ is declared last and so destroyed
// first, which makes the remaining weak references expire before the other members go.
ReengagementNotificationManager::~ReengagementNotificationManager() {
  UnsubscribeMessaging();
  StopListeningToLifecycle();
}

ILocalPushNotification& ReengagementNotificationManager::localPushNotification() {
  // The layer gets a predicate instead of a copy of the flag, so a later change of
  // useNotifications shows the next time it asks. The expiry test comes first because `this` may
  // be gone by then.
  if (!localPushNotification_)
    localPushNotification_ = std::make_unique<AndroidLocalPushNotification>(
        [weak = std::weak_ptr<int>(lifetime_), this] { return !weak.expired() && useNotifications; });
  return *localPushNotification_;
}

// Destroys the previous layer, so references handed out by localPushNotification() become invalid.
// After a null `layer` the next use builds the Android one again.
void ReengagementNotificationManager::SetLocalPushNotification(std::unique_ptr<ILocalPushNotification> layer) {
  localPushNotification_ = std::move(layer);
}

void ReengagementNotificationManager::ShowLog(const std::string& message) const {
  if (showsDebugLog && Analytics::IsDebugBuild()) engine::Log::Info(message);
}

void ReengagementNotificationManager::Init() {
  if (isInitialized) return;
  // Set before useNotifications is looked at: switching notifications on later and calling Init
  // again does nothing.
  isInitialized = true;
  if (!useNotifications) return;
  localPushNotification().Init();

  std::weak_ptr<int> weak = lifetime_;
  // Loading only registers listeners and schedules nothing itself, so the clearing after it cannot
  // remove an entry of this run.
  auto loaded = [weak, this] {
    if (weak.expired()) return;
    LoadReengagementNotifications();
    HideAndCancelReengagementNotifications();
  };
  // Answers false once the manager is gone, so a pending wait never leads to loading.
  auto layerReady = [weak, this] {
    return !weak.expired() && localPushNotification().InitializedLocalPushNotification();
  };
  // With an engine, loading waits for the layer's flag. Without one the flag is tested a single
  // time, and nothing is loaded if the layer is not ready at that moment.
  MainThreadActionContainer* host = engine::Engine::CurrentOrNull() ? MainThreadActionContainer::Instance() : nullptr;
  if (host) {
    ComponentExtensions::DoAfterFlagActivated(*host, layerReady, loaded);
  } else if (layerReady()) {
    loaded();
  }

  // Push messaging waits for Firebase, not for the local layer or the entries.
  if (engine::Engine::CurrentOrNull()) {
    Analytics::FirebaseAnalytics::Instance().DoAfterActivated([weak, this] {
      if (!weak.expired()) SubscribeMessaging();
    });
  }
}

// May be called repeatedly: an id of 0 means not registered, and both ids return to 0 here.
void ReengagementNotificationManager::StopListeningToLifecycle() {
  if (suspendListener_ == 0 && resumeListener_ == 0) return;
  // Instance() is asked for only when a detector already exists, which matters when this runs from
  // the destructor.
  if (ApplicationStatusDetector::IsInstantiated()) {
    ApplicationStatusDetector* detector = ApplicationStatusDetector::Instance();
    detector->OnSuspend.Remove(suspendListener_);
    detector->OnResume.Remove(resumeListener_);
  }
  suspendListener_ = 0;
  resumeListener_ = 0;
}

void ReengagementNotificationManager::LoadReengagementNotifications() {
  // Until a new configuration is accepted, ScheduleReengagementNotifications finds none and
  // returns.
  reengagementConfig.reset();
  // A reload must not leave the listeners of the previous configuration.
  StopListeningToLifecycle();
  // This path finishes within the call; the remote path below finishes in the fetch callback.
  if (Analytics::IsDebugBuild() && modeInDevelopmentBuild == Mode::DefaultJson) {
    ValidateReengagementRemoteConfig(ReengagementRemoteConfig::Parse(defaultReengagementRemoteConfigJson), false);
    return;
  }
  auto& rc = RemoteConfig::RemoteConfigManager::Instance();
  std::weak_ptr<int> weak = lifetime_;
  rc.FetchAsyncAndActivateFetched(rc.GetCacheExpiration(), [weak, this](bool) {
    if (weak.expired()) return;
    // Whatever the fetch did, the value the remote configuration holds now.
    auto remote = RemoteConfig::RemoteConfigManager::Instance().GetJson<ReengagementRemoteConfig>(
        ReengagementRemoteConfigKey, ReengagementRemoteConfig{});
    std::optional<ReengagementRemoteConfig> config;
    // An empty ConfigKey counts as no remote value, and the default JSON steps in. A remote value
    // that is present but has no valid entry does not fall back: validation refuses it and no
    // configuration is kept.
    if (!remote.ConfigKey.empty()) {
      config = std::move(remote);
    } else {
      config = ReengagementRemoteConfig::Parse(defaultReengagementRemoteConfigJson);
    }
    ValidateReengagementRemoteConfig(std::move(config), false);
  });
}

bool ReengagementNotificationManager::ValidateReengagementRemoteConfig(std::optional<ReengagementRemoteConfig> config,
                                                                       bool isForCheck) {
  if (!config) {
    ShowLog("NO reengagement notifications.");
    return false;
  }
  // This call also removes the invalid entries from `config` itself, so what is stored and logged
  // below holds the valid ones alone.
  const auto valid = config->GetValidNotifications(ReengagementNow());
  if (valid.empty()) {
    ShowLog("NO valid reengagement notifications. The config may be wrong.");
    return false;
  }
  // Taken before the move below empties `config`.
  const std::string text = config->ToString();
  if (!isForCheck) {
    reengagementConfig = std::move(config);
    // Old listeners go first; otherwise a second accepted configuration would schedule everything
    // twice on one suspend.
    StopListeningToLifecycle();
    if (ApplicationStatusDetector* detector = Detector()) {
      std::weak_ptr<int> weak = lifetime_;
      suspendListener_ = detector->OnSuspend.Add([weak, this] {
        if (!weak.expired()) ScheduleReengagementNotifications();
      });
      resumeListener_ = detector->OnResume.Add([weak, this](double) {
        if (!weak.expired()) HideAndCancelReengagementNotifications();
      });
    }
  }
  ShowLog(std::to_string(valid.size()) + " valid reengagement notifications. " + text);
  return true;
}

void ReengagementNotificationManager::ScheduleReengagementNotifications() {
  if (!reengagementConfig) return;
  // Counted from this moment: a delay runs from when the app left the foreground.
  const engine::DateTime now = ReengagementNow();
  int count = 0;
  // The same `now` serves the filter, the check and the schedule, so an entry cannot pass as
  // future and then be counted from a later moment.
  for (auto& n : reengagementConfig->GetValidNotifications(now)) {
    if (!n.IsValid(now)) continue;
    // With delay "1d" and repeat "1dx3", `first` is now + 86400 s and i = 0, 1, 2 adds 0, 86400
    // and 172800 s: firings one, two and three days after the app left.
    const engine::DateTime first = n.Schedule(now);
    for (int i = 0; i < n.RepeatCount(); ++i) {
      localPushNotification().SetNotification(n.Title(), n.Body(), n.Badge(), first.AddSeconds(i * n.RepeatInterval()));
      ++count;
    }
  }
  ShowLog("Schedule and save " + std::to_string(count) + " notifications in total.");
}

void ReengagementNotificationManager::HideAndCancelReengagementNotifications() { localPushNotification().AllClear(); }

// Passing true for isForCheck leaves the stored configuration and the listeners untouched. Text
// that does not parse gives false.
bool ReengagementNotificationManager::DecodeDefaultReengagementRemoteConfigJson() {
  return ValidateReengagementRemoteConfig(ReengagementRemoteConfig::Parse(defaultReengagementRemoteConfigJson), true);
}

void ReengagementNotificationManager::SubscribeMessaging() {
  // A non-null messaging_ doubles as the subscribed mark. If no service is installed it stays
  // null, and a later call can try again.
  if (messaging_) return;
  messaging_ = Platform::ServiceSlot<Platform::IPushMessaging>::Get();
  if (!messaging_) return;
  std::weak_ptr<int> weak = lifetime_;
  // The service calls on its own thread; the handlers run on the main thread.
  tokenListener_ = messaging_->AddTokenReceived([weak, this](const std::string& sender, const std::string& token) {
    // Sender and token are copied into the action, since the references may not outlive the
    // service's call. Expiry is tested inside the action, on the main thread, just before the
    // manager is used.
    MainThreadActionContainer::AddActionOnUpdate([weak, this, sender, token] {
      if (!weak.expired()) OnTokenReceived(sender, token);
    });
  });
  messageListener_ =
      messaging_->AddMessageReceived([weak, this](const std::string& sender, const Platform::PushMessage& message) {
        MainThreadActionContainer::AddActionOnUpdate([weak, this, sender, message] {
          if (!weak.expired()) OnMessageReceived(sender, message);
        });
      });
}

void ReengagementNotificationManager::UnsubscribeMessaging() {
  if (!messaging_) return;
  // The ids are needed for removal, so this comes before the service is released.
  messaging_->Remove(tokenListener_);
  messaging_->Remove(messageListener_);
  messaging_.reset();
  tokenListener_ = messageListener_ = 0;
}

void ReengagementNotificationManager::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
  // The token identifies the device to the messaging service: never logged.
  ShowLog("Received Registration Token");
}

void ReengagementNotificationManager::OnMessageReceived(const std::string& sender,
                                                        const Platform::PushMessage& message) {
  (void)sender;
  ShowLog("Received a new message");
  // Each part is logged only when the message carries it; a message with data alone skips the
  // title and body.
  if (message.notification) {
    ShowLog("title: " + message.notification->title);
    ShowLog("body: " + message.notification->body);
    if (message.notification->androidChannelId)
      ShowLog("android channel_id: " + *message.notification->androidChannelId);
  }
  if (!message.from.empty()) ShowLog("from: " + message.from);
  if (!message.link.empty()) ShowLog("link: " + message.link);
  if (!message.data.empty()) {
    ShowLog("data:");
    for (const auto& [key, value] : message.data) ShowLog(std::string("  ").append(key).append(": ").append(value));
  }
}

}  // namespace Tidekit::Notifications
