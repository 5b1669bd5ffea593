#pragma once
// AnalyticsManager: the single entry point for analytics events. It fans
// each event out to one adapter per service, in order; keeps a persistent
// log of every event name it has sent (so "unique" events go out once per
// installation); records the install attribution; and turns ad revenue
// reports into revenue events.
//
//   auto& analytics = AnalyticsManager::Instance();
//   analytics.SendEvent(DefaultEventKeys::EndStageKey(), "stage_7", true);
//   analytics.SendUniqueEvent(DefaultEventKeys::Play10TimesKey());
//
// From the start of the SDK's start-up (which calls HoldUntilActivated)
// until the first Activate the manager holds every call (events, unique
// events, user properties, ad revenue) instead of handing it to the
// adapters: the
// start-up sends the user record's first-launch facts and its daily
// milestone before consent is decided, and no service may hear of anything
// before. Activate hands them to the adapters in the order they were made.
// (Without a start-up, as in a tool or a test of one manager, calls go to
// the adapters at once.)
// At most kMaxHeldCalls wait; past that the newest are dropped with a
// warning (the oldest are the first-launch facts). A held name is written to
// the event log only when it is really sent, so a unique event held by a run
// that ends before Activate goes out in a later run.
//
// Main thread. A send from another thread (ad revenue arrives on the ad
// network's reporting thread) is carried to the main thread and done there
// in the next frame, so the records and the store are only touched from one
// thread; such a call returns false, as nothing was sent yet.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/analytics/AnalyticsAdapter.h"

namespace Tidekit {
class IAnalyticsBridge;
}
namespace Tidekit::Ads {
class AdRevenue;
}

namespace Tidekit::Analytics {

/// The install attribution: the first non-organic report, and the latest.
struct AttributionData {
  std::string InitialNetwork;
  std::string InitialCampaign;
  std::optional<double> InitialCostAmount;  ///< set only when positive
  std::string InitialCostCurrency;
  std::string LatestNetwork;
  std::string LatestCampaign;
  std::optional<double> LatestCostAmount;
  std::string LatestCostCurrency;
};
void to_json(nlohmann::json& j, const AttributionData& d);
void from_json(const nlohmann::json& j, AttributionData& d);

/// The names of the events sent, without repeats.
struct EventLogData {
  std::vector<std::string> SentEventNames;
  [[nodiscard]] bool Contains(std::string_view name) const;
  /// True only when the name was new.
  bool Add(const std::string& name);
};
void to_json(nlohmann::json& j, const EventLogData& d);
void from_json(const nlohmann::json& j, EventLogData& d);

class AnalyticsManager final : public AnalyticsAdapter {
 public:
  static constexpr std::string_view AttributionDataKey = "AnalyticsManagerAttribution";
  static constexpr std::string_view EventLogDataKey = "AnalyticsManagerEventLog";

  /// The one manager: made on first use (a debug build's adapters or a
  /// release build's), then its records are loaded.
  [[nodiscard]] static AnalyticsManager& Instance();
  [[nodiscard]] static bool IsInstantiated();
  /// Routes the SDK's analytics bridge (ads, user data, stage records) to
  /// Instance(). The bridge goes there already while nothing else is
  /// installed; this puts it back after something was.
  static void InstallBridge();
  /// The bridge that hands everything to Instance(), answering the demo
  /// question from AnalyticsServices.
  [[nodiscard]] static std::shared_ptr<IAnalyticsBridge> CreateBridge();

  /// Calls held before the first Activate, at most.
  static constexpr size_t kMaxHeldCalls = 256;

  /// Log, attribution, analytics, app-events and engine adapters, each with
  /// its default filter.
  [[nodiscard]] static std::unique_ptr<AnalyticsManager> CreateForRelease();
  /// Log and analytics adapters only.
  [[nodiscard]] static std::unique_ptr<AnalyticsManager> CreateForDebug();

  AnalyticsManager() = default;

  /// Null and the manager itself are ignored.
  void AddAdapter(std::shared_ptr<AnalyticsAdapter> adapter);
  void RemoveAdapter(const std::shared_ptr<AnalyticsAdapter>& adapter);
  [[nodiscard]] const std::vector<std::shared_ptr<AnalyticsAdapter>>& adapters() const { return adapters_; }

  /// Starts the service wrappers of the adapters in order, then (release
  /// builds) the attribution service; then hands the held calls to the
  /// adapters, in order. The wrappers decide themselves what to do with
  /// what reaches them before they are ready (with `active` false, nothing).
  void Activate(bool active);
  /// Activate has been called.
  [[nodiscard]] bool IsActivated() const { return activated_; }
  /// The SDK's start-up has begun: from now until the first Activate every
  /// call waits. For the rest of the run (the start-up runs once).
  static void HoldUntilActivated();
  /// The start-up has begun and Activate has not been called: calls wait.
  [[nodiscard]] bool IsHolding() const;
  /// Calls waiting for Activate.
  [[nodiscard]] size_t HeldCallCount() const { return held_.size(); }

  template <class... Ts>
  bool SendUniqueEvent(const EventKey<Ts...>& eventKey, const std::type_identity_t<Ts>&... values) {
    return SendUniqueEventRaw(eventKey, EventKey<Ts...>::BoxValues(values...));
  }
  /// Every adapter in order; true when any took the event. The name goes
  /// into the log either way. A failing adapter costs only its delivery.
  /// While holding: held, true (false when dropped past the bound).
  bool SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) override;
  /// False, sending nothing, when an event of that name was sent (or is
  /// held) before.
  bool SendUniqueEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters);
  /// A user property for the analytics service (held while holding).
  void SetUserProperty(const std::string& name, const std::string& value);
  [[nodiscard]] std::string_view TypeName() const override { return "AnalyticsManager"; }

  /// Positive revenue goes to the services; on Android a revenue of 1.0 or
  /// more is reported as "invalid_revenue" instead.
  void SendAdRevenueEvent(const Ads::AdRevenue& revenue);

  /// An attribution report. The initial fields are written once, by the
  /// first non-organic network; the latest fields follow every report.
  void SaveAttribution(const std::string& adNetwork, const std::string& campaign, std::optional<double> costAmount,
                       const std::string& costCurrency, const std::string& costAmountCurrency = "");

  [[nodiscard]] std::string GetInitialAttributionNetwork() const;
  [[nodiscard]] std::string GetInitialAttributionCampaign() const;
  [[nodiscard]] std::optional<double> GetInitialAttributionCostAmount() const;
  [[nodiscard]] std::string GetInitialAttributionCostCurrency() const;
  /// "0.50 USD" when the initial cost is positive, else empty.
  [[nodiscard]] std::string GetInitialAttributionCPI() const;
  [[nodiscard]] std::vector<std::string> GetSentEventNames() const;

  void LoadData();
  void SaveData();
  void AddLog(const std::string& eventName);

 private:
  // A call made before Activate, replayed by it.
  struct HeldCall {
    std::string eventName;  // empty for calls that are not events
    std::string what;       // for the warning when it is dropped
    std::function<void(AnalyticsManager&)> replay;
  };
  void SaveAttributionRecord();
  bool SendNow(const IEventKey& eventKey, const std::vector<EventValue>& parameters);
  bool Hold(HeldCall call);
  [[nodiscard]] bool IsHeld(std::string_view eventName) const;
  void ReleaseHeld();

  // Sends come from the main thread and, for ad revenue and the ad events
  // sent with it, from the ad SDK's reporting thread, where they are made
  // at once: the adapters, the held calls and the event log are used under
  // this lock; the event log is saved on the main thread.
  mutable std::recursive_mutex sendMutex_;
  std::vector<std::shared_ptr<AnalyticsAdapter>> adapters_;
  bool activated_ = false;
  std::vector<HeldCall> held_;
  size_t droppedCalls_ = 0;
  std::optional<AttributionData> attrData_;
  std::optional<EventLogData> eventData_;
};

}  // namespace Tidekit::Analytics
