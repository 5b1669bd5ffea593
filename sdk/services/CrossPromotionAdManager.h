#pragma once
// CrossPromotionAdManager: the publisher's other apps that the game may
// promote in a small video button, shown in turn, and the facts their
// tracking links carry (advertising id, this app's identifier, platform).
// Impressions are HTTP GETs sent on the manager's own worker thread; their
// answers are only logged. A settings object
// (Settings/CrossPromotionAdManager), started when its settings exist.
// Main thread, except the worker.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/routine/Routine.h"
#include "sdk/core/SettingsObject.h"
#include "sdk/platform/IHttpClient.h"

namespace Tidekit::CrossPromotion {

enum class TrackingType { Tenjin = 0, Adjust = 1 };

/// One promoted app.
struct CrossPromotionAdSetting {
  std::string AppTitleText;
  std::string AppIdentifier;
  std::string VideoClip;  ///< the clip's name, also reported
  TrackingType trackingType = TrackingType::Tenjin;
  std::string IOSClickLink, IOSImpressionLink;
  std::string AndroidClickLink, AndroidImpressionLink;
  std::string AdjustClickLink, AdjustImpressionLink;

  /// Adjust: the Adjust links; Tenjin: the Android links; other: none.
  [[nodiscard]] std::string ClickLink() const;
  [[nodiscard]] std::string ImpressionLink() const;
};

struct CrossPromotionAdSettings {
  std::vector<CrossPromotionAdSetting> settings;
};

class CrossPromotionAdManager final : public SettingsObject<CrossPromotionAdManager> {
 public:
  static constexpr std::string_view ClassName = "CrossPromotionAdManager";
  static constexpr double AdvertisingIdRetrySeconds = 1.0;
  static constexpr double ImpressionTimeoutSeconds = 10.0;

  CrossPromotionAdManager();
  ~CrossPromotionAdManager() override;

  // Settings.
  CrossPromotionAdSettings presetCrossPromotionAdSettings;

  std::vector<CrossPromotionAdSetting> availableCrossPromotionAdSettings;
  int currentCrossPromotionAdIndex = 0;
  std::string AdvertisingId;
  std::string PlatformString;

  /// The promoted apps and the device facts; asks for the advertising id
  /// at once and every second until the ad manager answers.
  void Init() override;
  /// The preset apps but this one, starting at a random one.
  void LoadData();
  /// The next app in turn; null when none is available.
  [[nodiscard]] const CrossPromotionAdSetting* GetNextAvailableCrossPromotionAdSetting();
  /// Tenjin: "<link>?advertising_id=..&bundle_id=..&platform=.."; Adjust:
  /// "<link>?campaign=<bundle id>&adgroup=<platform>"; other: the link.
  [[nodiscard]] std::string AddLinkParameters(const std::string& link, const CrossPromotionAdSetting& setting) const;
  /// GET `url` on the worker; logs "Received: <answer>" or "Error While Sending: <error>".
  void SendRequest(const std::string& url);
  [[nodiscard]] bool isAskingForAdvertisingId() const { return askingId_.IsRunning(); }

  friend void from_json(const nlohmann::json& j, CrossPromotionAdManager& m);

 private:
  engine::Routine AskForAdvertisingId();
  void RunWorker();

  engine::RoutineHandle askingId_;
  std::shared_ptr<bool> gotId_ = std::make_shared<bool>(false);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> requests_;  // guarded by mutex_
  bool stopping_ = false;             // guarded by mutex_
  std::thread worker_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

void from_json(const nlohmann::json& j, CrossPromotionAdSetting& s);

}  // namespace Tidekit::CrossPromotion
