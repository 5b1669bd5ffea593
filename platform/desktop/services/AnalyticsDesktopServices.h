#pragma once
// The desktop's analytics, attribution and remote-configuration services,
// made and plugged into the SDK in one call. Their settings come from
// assets/Settings/DesktopDevice.json:
//
//   {
//     "region": "JP",                                   // device region code
//     "installer": "com.android.vending",              // installer package name
//     "remoteConfigUrl": "http://127.0.0.1:8080/rc.json",  // or a file path; empty: no remote values
//     "remoteConfigTimeoutSeconds": 10,
//     "analyticsStartDelaySeconds": 1.0,               // how long each service takes to be ready
//     "attribution": {"network": "organic", "campaign": "", "costAmount": 0.5, "costCurrency": "USD"}
//   }
//
// `velmora --remote-config URL` overrides the URL (RemoteConfigUrlFromArgs).
// What each service receives is written under <data dir>/analytics/.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "sdk/platform/IAdjustService.h"

namespace engine {
class Engine;
}

namespace Tidekit::Desktop {

class AdjustDesktopService;
class FirebaseDesktopService;
class FacebookDesktopService;
class EngineAnalyticsDesktopService;
class RemoteConfigDesktopService;

struct DesktopAnalyticsOptions {
  std::string dataDir;
  std::string region;
  std::string remoteConfigUrl;
  std::string installer;  ///< the installer package name the device reports
  double remoteConfigTimeoutSeconds = 10;
  double startDelaySeconds = 1.0;
  Platform::AdjustAttribution attribution = [] {
    Platform::AdjustAttribution organic;
    organic.network = "organic";
    return organic;
  }();
};

/// The options from DesktopDevice.json and the engine's data directory.
/// A missing file or entry gives the defaults; a broken one is logged and
/// gives them too.
[[nodiscard]] DesktopAnalyticsOptions LoadDesktopAnalyticsOptions(engine::Engine& engine);
/// The value of "--remote-config URL" (or "--remote-config=URL"), if given.
[[nodiscard]] std::optional<std::string> RemoteConfigUrlFromArgs(int argc, const char* const* argv);

/// Owns the services while they are plugged in; destroying it unplugs them.
/// The clock must outlive it.
class DesktopAnalyticsServices {
 public:
  DesktopAnalyticsServices(const DesktopAnalyticsOptions& options, const engine::Clock& clock);
  ~DesktopAnalyticsServices();
  DesktopAnalyticsServices(const DesktopAnalyticsServices&) = delete;
  DesktopAnalyticsServices& operator=(const DesktopAnalyticsServices&) = delete;

  [[nodiscard]] AdjustDesktopService& adjust() { return *adjust_; }
  [[nodiscard]] FirebaseDesktopService& firebase() { return *firebase_; }
  [[nodiscard]] FacebookDesktopService& facebook() { return *facebook_; }
  [[nodiscard]] EngineAnalyticsDesktopService& engineAnalytics() { return *engine_; }
  [[nodiscard]] RemoteConfigDesktopService& remoteConfig() { return *remoteConfig_; }
  /// Returns once every service here has done what is due by now (a
  /// headless run calls it before each frame).
  void Settle();

 private:
  std::shared_ptr<AdjustDesktopService> adjust_;
  std::shared_ptr<FirebaseDesktopService> firebase_;
  std::shared_ptr<FacebookDesktopService> facebook_;
  std::shared_ptr<EngineAnalyticsDesktopService> engine_;
  std::shared_ptr<RemoteConfigDesktopService> remoteConfig_;
};

}  // namespace Tidekit::Desktop
