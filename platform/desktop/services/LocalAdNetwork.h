#pragma once
// LocalAdNetwork: the desktop's stand-in for the AppLovin MAX ad network. It
// starts with a country and a consent geography from the device settings,
// loads banners, interstitials and rewarded ads after a delay on its own
// thread, fills or fails at configurable rates, shows a full-screen "ad
// screen" that the player closes (CurrentAd / CloseAd; the front-end draws
// it), grants the reward, and pays revenue on its reporting thread. Delays
// are measured on the engine clock's MonotonicSeconds(), so a headless run
// simulates them: Settle() waits until everything due by now has been
// reported, which the frame hook of InstallLocalAdServices calls before each
// frame, so a run replays exactly. Where the main thread may not wait (a
// browser page) the hook calls Poll() instead, which never blocks.
//
// Test hooks fail loads or plays, call back twice, or call back on the
// caller's thread or on a fresh thread. Every request it is asked is
// appended as a JSON line to `recordPath` when set.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "sdk/platform/IMaxSdk.h"

namespace Tidekit::Desktop {

struct LocalAdNetworkSettings {
  std::string countryCode = "US";
  /// MaxSdkConfiguration geography: 0 not determined, 1 GDPR, 2 other.
  int consentGeography = 2;
  double initDelaySeconds = 0.5;
  double loadDelaySeconds = 2.0;
  /// Share of loads that fill, 0..1.
  double fillRate = 1.0;
  /// Share of shows that fail to play, 0..1.
  double playFailureRate = 0.0;
  double revenueDelaySeconds = 0.1;
  double bannerRevenue = 0.0008, interstitialRevenue = 0.012, rewardedRevenue = 0.02;
  std::string networkName = "LocalAdNetwork";
  /// A rewarded ad grants its reward once watched this long.
  double rewardAfterSeconds = 5;
  /// Full-screen ads close by themselves after this long (headless play),
  /// a rewarded ad not before its reward (it may be closed once it paid);
  /// below 0 they wait for the player's CloseAd().
  double autoCloseSeconds = -1;
  uint64_t seed = 1;
  /// JSON-lines record of the requests; empty: none.
  std::string recordPath;
};

/// Reads the settings present in `j` (the "adNetwork" part of the desktop
/// device settings); others keep their values.
void from_json(const nlohmann::json& j, LocalAdNetworkSettings& s);

class LocalAdNetwork final : public Tidekit::Platform::IMaxSdk {
 public:
  enum class CallbackThread { Network, Caller, FreshThread };

  /// Test hooks; set before or between requests.
  struct Hooks {
    std::atomic<int> failNextLoads{0};
    std::atomic<int> failNextPlays{0};
    std::atomic<bool> duplicateCallbacks{false};
    std::atomic<CallbackThread> callbackThread{CallbackThread::Network};
  };

  struct ShowingAd {
    Tidekit::Platform::MaxAdKind kind;
    std::string adUnitId;
    double startedAt = 0;
    bool rewarded = false;  ///< the reward was granted
  };

  /// A banner the SDK created, for the front-end that draws it.
  struct BannerAd {
    std::string adUnitId;
    Tidekit::Platform::MaxBannerPosition position = Tidekit::Platform::MaxBannerPosition::BottomCenter;
    bool loaded = false;  ///< filled: there is something to draw
    bool visible = true;  ///< not hidden
  };

  LocalAdNetwork(const engine::Clock& clock, LocalAdNetworkSettings settings);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  Hooks& hooks() { return hooks_; }
  [[nodiscard]] const LocalAdNetworkSettings& settings() const { return settings_; }

  /// Waits until every task due by now (on both threads) has run.
  void Settle();
  /// Never waits: only joins the callback threads that have finished.
  void Poll();

  /// The one in front of the ad screen when nobody taps it (headless play):
  /// told of each full-screen ad as it starts, answers how many seconds it
  /// stays before closing it (below 0: until CloseAd()). A rewarded ad
  /// closed before its reward pays nothing, as when a player leaves early.
  /// Set, it decides instead of `autoCloseSeconds`.
  using Viewer = std::function<double(const ShowingAd& ad)>;
  void SetViewer(Viewer viewer);

  // The ad screen.
  [[nodiscard]] std::optional<ShowingAd> CurrentAd() const;
  /// The player closes the full-screen ad.
  void CloseAd();
  void ClickAd();
  /// The banners created and not destroyed (one entry per unit: a unit's
  /// later banner is the one drawn).
  [[nodiscard]] std::vector<BannerAd> Banners() const;
  /// How many banners of `adUnitId` the network holds: each CreateBanner
  /// adds one, DestroyBanner takes them all. More than one means an SDK
  /// user created a unit's banner again without destroying the first.
  [[nodiscard]] int BannersOfUnit(const std::string& adUnitId) const;
  /// The most banners any one unit held at once in this run.
  [[nodiscard]] int MostBannersOfAUnit() const;

  /// Runs `task` on the network thread after `delaySeconds` (for the other
  /// stand-ins that share this network's thread and clock).
  void Post(double delaySeconds, std::function<void()> task);
  /// Runs `report` the way the hooks say (thread, twice).
  void Deliver(std::function<void()> report);
  /// One draw in [0, 1) from the network's seeded generator.
  double Draw();
  void Record(const std::string& what, const std::string& adUnitId);

  // IMaxSdk.
  void AddListener(std::shared_ptr<Tidekit::Platform::IMaxSdkListener> listener) override;
  void RemoveListener(const std::shared_ptr<Tidekit::Platform::IMaxSdkListener>& listener) override;
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void SetVerboseLogging(bool on) override {}
  void ShowMediationDebugger() override {}
  [[nodiscard]] Tidekit::Platform::MaxSdkConfiguration GetSdkConfiguration() const override;
  void ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) override;
  void CreateBanner(const std::string& adUnitId, Tidekit::Platform::MaxBannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Tidekit::Platform::MaxColor color) override {}
  void StartBannerAutoRefresh(const std::string& adUnitId) override;
  void StopBannerAutoRefresh(const std::string& adUnitId) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                    const std::string& value) override;
  void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                          const std::string& value) override;
  void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value) override;

  /// Extra values handed to an ad unit (header-bidding responses), for tests.
  [[nodiscard]] std::map<std::string, std::string> ExtraParameters(const std::string& adUnitId) const;

 private:
  struct Task {
    double due;
    long long sequence;
    std::function<void()> fn;
  };
  class Worker;

  void Emit(const Tidekit::Platform::MaxAdEvent& e);
  void EmitSdkInitialized();
  void LoadFullScreen(Tidekit::Platform::MaxAdKind kind, const std::string& adUnitId);
  void ShowFullScreen(Tidekit::Platform::MaxAdKind kind, const std::string& adUnitId);
  /// Takes the loaded ad out for a show; the refusal's code when it cannot
  /// show ("AD_NOT_READY", "ANOTHER_AD_SHOWING", "DISPLAY_FAILED"), else "".
  std::string TakeForShow(Tidekit::Platform::MaxAdKind kind, const std::string& adUnitId);
  /// The show `serial` pays its reward after `rewardAfterSeconds`.
  void ScheduleReward(long long serial, const std::string& adUnitId);
  /// The show `serial` closes on its own: when the viewer says, or after
  /// `autoCloseSeconds` (a rewarded ad not before its reward); never when
  /// that is negative.
  void ScheduleClose(Tidekit::Platform::MaxAdKind kind, const std::string& adUnitId, long long serial);
  void PayRevenue(Tidekit::Platform::MaxAdKind kind, const std::string& adUnitId);
  bool LoadFills();
  bool PlayFails();
  [[nodiscard]] double Now() const { return clock_.MonotonicSeconds(); }
  void ReapThreads();
  void ReapFinishedThreads();

  const engine::Clock& clock_;
  const LocalAdNetworkSettings settings_;
  Hooks hooks_;
  std::unique_ptr<Worker> network_;
  std::unique_ptr<Worker> reporting_;

  mutable std::mutex mutex_;  // guards everything below
  std::vector<std::shared_ptr<Tidekit::Platform::IMaxSdkListener>> listeners_;
  std::mt19937_64 random_;
  bool initialized_ = false;
  std::set<std::string> loadedInterstitials_, loadedRewarded_;
  std::set<std::string> bannersRefreshing_;
  std::map<std::string, BannerAd> banners_;
  std::map<std::string, int> bannersHeld_;
  int mostBannersOfAUnit_ = 0;
  std::map<std::string, std::map<std::string, std::string>> extras_;
  std::optional<ShowingAd> showing_;
  long long showSerial_ = 0;
  Viewer viewer_;
  // Callbacks on fresh threads (a test hook); `done` is set as each ends.
  struct FreshThread {
    std::shared_ptr<std::atomic<bool>> done;
    std::thread thread;
  };
  std::vector<FreshThread> freshThreads_;
  std::mutex recordMutex_;
};

}  // namespace Tidekit::Desktop
