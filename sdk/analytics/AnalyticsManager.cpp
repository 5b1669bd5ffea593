/*
 * Takes an analytics call from the SDK's bridge or a direct caller through the holding gate to the
 * adapters, then records the event's name. The event sends take sendMutex_, and either queue a
 * replay closure or go on to SendNow, which ends in AddLog. Activate starts the services, opens
 * the gate and runs the queued closures. Instance builds the shared manager and loads its two JSON
 * records; a manager that never ran LoadData has no event log, so its unique events can repeat.
 * Saves of the event log made by AddLog run on the owning thread.
 */
#include "sdk/analytics/AnalyticsManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/core/AdRevenue.h"
#include "sdk/analytics/AnalyticsBridge.h"
#include "sdk/analytics/AdjustEventManager.h"
#include "sdk/analytics/AnalyticsEnvironment.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/analytics/AnalyticsStore.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EngineAnalyticsAdapter.h"
#include "sdk/analytics/FacebookAnalyticsAdapter.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/analytics/FirebaseAnalyticsAdapter.h"
#include "sdk/analytics/AdjustAnalyticsAdapter.h"
#include "sdk/analytics/LogAnalyticsAdapter.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace Tidekit::Analytics {

// ---------------------------------------------------------------------------
// Records

namespace {

// An absent value is written as an explicit null, which GetOptional skips because it is not a
// number, so "no cost" survives a round trip.
void PutOptional(nlohmann::json& j, const char* name, const std::optional<double>& v) {
  j[name] = v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

void GetOptional(const nlohmann::json& j, const char* name, std::optional<double>& v) {
  auto it = j.find(name);
  if (it != j.end() && it->is_number()) v = it->get<double>();
}

// A missing key or a value of another type leaves v as it was instead of throwing, so a partly
// damaged record still yields its other fields.
void GetString(const nlohmann::json& j, const char* name, std::string& v) {
  auto it = j.find(name);
  if (it != j.end() && it->is_string()) v = it->get<std::string>();
}

// The size check comes first because std::equal is given no end for b and would read past a
// shorter one. The casts matter too: std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// The key strings are the stored format and must match those in from_json; renaming one makes
// records already saved lose that field on the next load.
void to_json(nlohmann::json& j, const AttributionData& d) {
  j = nlohmann::json::object();
  j["InitialNetwork"] = d.InitialNetwork;
  j["InitialCampaign"] = d.InitialCampaign;
  PutOptional(j, "InitialCostAmount", d.InitialCostAmount);
  j["InitialCostCurrency"] = d.InitialCostCurrency;
  j["LatestNetwork"] = d.LatestNetwork;
  j["LatestCampaign"] = d.LatestCampaign;
  PutOptional(j, "LatestCostAmount", d.LatestCostAmount);
  j["LatestCostCurrency"] = d.LatestCostCurrency;
}

void from_json(const nlohmann::json& j, AttributionData& d) {
  GetString(j, "InitialNetwork", d.InitialNetwork);
  GetString(j, "InitialCampaign", d.InitialCampaign);
  GetOptional(j, "InitialCostAmount", d.InitialCostAmount);
  GetString(j, "InitialCostCurrency", d.InitialCostCurrency);
  GetString(j, "LatestNetwork", d.LatestNetwork);
  GetString(j, "LatestCampaign", d.LatestCampaign);
  GetOptional(j, "LatestCostAmount", d.LatestCostAmount);
  GetString(j, "LatestCostCurrency", d.LatestCostCurrency);
}

bool EventLogData::Contains(std::string_view name) const {
  return std::find(SentEventNames.begin(), SentEventNames.end(), name) != SentEventNames.end();
}

bool EventLogData::Add(const std::string& name) {
  if (Contains(name)) return false;
  SentEventNames.push_back(name);
  return true;
}

void to_json(nlohmann::json& j, const EventLogData& d) { j = nlohmann::json{{"SentEventNames", d.SentEventNames}}; }

// Names go through Add, so repeats collapse and non-strings are skipped: ["a", "a", 3] loads as
// just "a". Names already in d are kept, not cleared.
void from_json(const nlohmann::json& j, EventLogData& d) {
  auto it = j.find("SentEventNames");
  if (it == j.end() || !it->is_array()) return;
  for (const auto& name : *it)
    if (name.is_string()) d.Add(name.get<std::string>());
}

// ---------------------------------------------------------------------------
// Instance, adapters and the bridge

namespace {

// Every access to the shared instance goes through this slot, so the clean-up registered in
// Instance can empty it and a later Instance call builds a new manager.
std::unique_ptr<AnalyticsManager>& ManagerSlot() {
  static std::unique_ptr<AnalyticsManager> instance;
  return instance;
}

// The calling thread may touch the manager now: the main thread, or any
// thread while no main thread is known yet (no dispatcher has started).
bool OnOwningThread() {
  return MainThreadActionContainer::mainThreadId() == MainThreadActionContainer::kUnknownThreadId ||
         MainThreadActionContainer::IsInMainThread();
}

// A copy of a key that can travel to the main thread with its values.
class EventKeySnapshot final : public IEventKey {
 public:
  explicit EventKeySnapshot(const IEventKey& k)
      : name_(k.EventName()), names_(k.ParameterNames()), types_(k.ParameterTypes()), main_(k.MainParamIndex()) {}
  [[nodiscard]] const std::string& EventName() const override { return name_; }
  [[nodiscard]] int ParameterCount() const override { return static_cast<int>(names_.size()); }
  [[nodiscard]] const std::vector<std::string>& ParameterNames() const override { return names_; }
  [[nodiscard]] const std::vector<ParameterType>& ParameterTypes() const override { return types_; }
  [[nodiscard]] int MainParamIndex() const override { return main_; }

 private:
  std::string name_;
  std::vector<std::string> names_;
  std::vector<ParameterType> types_;
  int main_;
};

// Hands everything to the manager. Sends are made at once on the calling
// thread (the manager guards them); only while the manager is not made yet
// does a send from another thread wait for the main thread, which makes it
// there on first use, and it answers that the event goes out.
class ManagerBridge final : public IAnalyticsBridge {
 public:
  // The key arrives by reference and may be gone by the time the main thread runs the action, so
  // the closure owns a snapshot of it and a copy of the values.
  bool SendEvent(const IEventKey& key, std::vector<EventValue> values) override {
    if (!OnOwningThread() && !AnalyticsManager::IsInstantiated()) {
      MainThreadActionContainer::AddActionOnUpdate([k = std::make_shared<EventKeySnapshot>(key), values] {
        AnalyticsManager::Instance().SendEventRaw(*k, values);
      });
      return true;
    }
    return AnalyticsManager::Instance().SendEventRaw(key, values);
  }
  bool SendUniqueEvent(const IEventKey& key, std::vector<EventValue> values) override {
    if (!OnOwningThread() && !AnalyticsManager::IsInstantiated()) {
      MainThreadActionContainer::AddActionOnUpdate([k = std::make_shared<EventKeySnapshot>(key), values] {
        AnalyticsManager::Instance().SendUniqueEventRaw(*k, values);
      });
      return true;
    }
    return AnalyticsManager::Instance().SendUniqueEventRaw(key, values);
  }
  void SendAdRevenueEvent(const Ads::AdRevenue& revenue) override {
    if (!OnOwningThread() && !AnalyticsManager::IsInstantiated()) {
      MainThreadActionContainer::AddActionOnUpdate(
          [revenue] { AnalyticsManager::Instance().SendAdRevenueEvent(revenue); });
      return;
    }
    AnalyticsManager::Instance().SendAdRevenueEvent(revenue);
  }
  // Unlike the sends, this defers from another thread even when the manager exists, because the
  // manager's SetUserProperty does not take sendMutex_. The views are copied into strings since
  // their text may not outlive the call.
  void SetUserProperty(std::string_view name, std::string_view value) override {
    if (!OnOwningThread()) {
      MainThreadActionContainer::AddActionOnUpdate(
          [n = std::string(name), v = std::string(value)] { AnalyticsManager::Instance().SetUserProperty(n, v); });
      return;
    }
    AnalyticsManager::Instance().SetUserProperty(std::string(name), std::string(value));
  }
};

}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
  auto& slot = ManagerSlot();
  if (!slot) {
    slot = IsDebugBuild() ? CreateForDebug() : CreateForRelease();
    // The slot's address identifies this registration. The clean-up destroys the manager and then
    // removes the installed bridge.
    ProcessStatics::Register(&ManagerSlot(), [] {
      ManagerSlot().reset();
      AnalyticsBridge::Install(nullptr);
    });
    // Loading waits until the slot is filled, so code that reaches Instance during the load gets
    // this manager instead of starting a second one.
    slot->LoadData();
  }
  return *slot;
}

// Asks without creating. Deferred callbacks check this first so that they do not bring a manager
// back after the clean-up has reset it.
bool AnalyticsManager::IsInstantiated() { return ManagerSlot() != nullptr; }

void AnalyticsManager::InstallBridge() { AnalyticsBridge::Install(CreateBridge()); }

std::shared_ptr<IAnalyticsBridge> AnalyticsManager::CreateBridge() { return std::make_shared<ManagerBridge>(); }

// The order of these calls is the order in which SendNow delivers each event.
std::unique_ptr<AnalyticsManager> AnalyticsManager::CreateForRelease() {
  auto m = std::make_unique<AnalyticsManager>();
  m->AddAdapter(std::make_shared<LogAnalyticsAdapter>());
  m->AddAdapter(AdjustAnalyticsAdapter::CreateDefault());
  m->AddAdapter(FirebaseAnalyticsAdapter::CreateDefault());
  m->AddAdapter(FacebookAnalyticsAdapter::CreateDefault());
  m->AddAdapter(EngineAnalyticsAdapter::CreateDefault());
  return m;
}

std::unique_ptr<AnalyticsManager> AnalyticsManager::CreateForDebug() {
  auto m = std::make_unique<AnalyticsManager>();
  m->AddAdapter(std::make_shared<LogAnalyticsAdapter>());
  m->AddAdapter(FirebaseAnalyticsAdapter::CreateDefault());
  return m;
}

void AnalyticsManager::AddAdapter(std::shared_ptr<AnalyticsAdapter> adapter) {
  // The manager is itself an AnalyticsAdapter, so adding it to its own list would make SendNow
  // call itself without end.
  if (!adapter || adapter.get() == this) return;
  std::lock_guard lock(sendMutex_);
  adapters_.push_back(std::move(adapter));
}

void AnalyticsManager::RemoveAdapter(const std::shared_ptr<AnalyticsAdapter>& adapter) {
  if (!adapter) return;
  std::lock_guard lock(sendMutex_);
  std::erase(adapters_, adapter);
}

// Which services start depends on the adapter types present. The lock is held throughout, so a
// send from another thread waits until the held calls have gone out and cannot overtake them. A
// second call passes `active` to the services again but finds nothing held.
void AnalyticsManager::Activate(bool active) {
  std::lock_guard lock(sendMutex_);
  auto& services = AnalyticsServices::Instance();
  for (const auto& adapter : adapters_) {
    if (dynamic_cast<FirebaseAnalyticsAdapter*>(adapter.get()))
      services.ActivateFirebaseAnalytics(active);
    else if (dynamic_cast<FacebookAnalyticsAdapter*>(adapter.get()))
      services.ActivateFacebookAnalytics(active);
    else if (dynamic_cast<LogAnalyticsAdapter*>(adapter.get()))
      engine::Log::Info("Initizalize AnalyticsServices.");
  }
  if (!IsDebugBuild()) services.ActivateAdjust(active);
  // This must be set before ReleaseHeld: the replays of unique events, user properties and ad
  // revenue pass through the holding check again and would otherwise be queued once more.
  activated_ = true;
  ReleaseHeld();
}

// ---------------------------------------------------------------------------
// Calls held before Activate

namespace {

/// Set by the SDK's start-up when it begins; lives for the whole run.
bool gAnalyticsStartupBegun = false;

}  // namespace

void AnalyticsManager::HoldUntilActivated() {
  // Only the address of this static is used, as the identity of the registration.
  static int key;
  ProcessStatics::Register(&key, [] { gAnalyticsStartupBegun = false; });
  gAnalyticsStartupBegun = true;
}

bool AnalyticsManager::IsHolding() const { return !activated_ && gAnalyticsStartupBegun; }

// Returns whether the call was kept. With 256 calls waiting, the 257th is dropped with a warning
// and the 258th is only counted; ReleaseHeld then reports 2 dropped.
bool AnalyticsManager::Hold(HeldCall call) {
  if (held_.size() >= kMaxHeldCalls) {
    if (droppedCalls_++ == 0)
      engine::Log::Warning("AnalyticsManager: " + std::to_string(kMaxHeldCalls) +
                           " calls are waiting for Activate; dropping " + call.what +
                           " and every later call until then");
    return false;
  }
  held_.push_back(std::move(call));
  return true;
}

// Compares names only, so a held ordinary event also counts. Held user properties and ad revenue
// carry an empty name and do not match a named event.
bool AnalyticsManager::IsHeld(std::string_view eventName) const {
  return std::any_of(held_.begin(), held_.end(), [&](const HeldCall& c) { return c.eventName == eventName; });
}

void AnalyticsManager::ReleaseHeld() {
  if (droppedCalls_ > 0)
    engine::Log::Warning("AnalyticsManager: " + std::to_string(droppedCalls_) +
                         " calls made before Activate were dropped");
  droppedCalls_ = 0;
  // The queue is moved to a local first, so a replay cannot disturb the vector being walked. The
  // clear is needed because a moved-from vector has no guaranteed content.
  auto held = std::move(held_);
  held_.clear();
  for (auto& call : held) call.replay(*this);
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  if (!OnOwningThread()) {
    MainThreadActionContainer::AddActionOnUpdate(
        [name, value] { AnalyticsManager::Instance().SetUserProperty(name, value); });
    return;
  }
  // The replay uses the manager it is given rather than Instance, so a separately made manager
  // releases its calls to itself.
  if (IsHolding()) {
    Hold({"", "the user property " + name, [name, value](AnalyticsManager& m) { m.SetUserProperty(name, value); }});
    return;
  }
  FirebaseAnalytics::Instance().SetUserProperty(name, value);
}

// ---------------------------------------------------------------------------
// Sends

bool AnalyticsManager::SendEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  std::lock_guard lock(sendMutex_);
  if (IsHolding())
    return Hold({eventKey.EventName(), "the event " + eventKey.EventName(),
                 [key = std::make_shared<EventKeySnapshot>(eventKey), parameters](AnalyticsManager& m) {
                   // Goes straight to SendNow, as an ordinary event needs no check for earlier
                   // sends.
                   m.SendNow(*key, parameters);
                 }});
  return SendNow(eventKey, parameters);
}

// The log is shared with ordinary sends, so an earlier SendEventRaw of the same name also blocks
// the unique one. The lock spans the check and the send; without it, two threads could both find
// the name missing and both send it.
bool AnalyticsManager::SendUniqueEventRaw(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  std::lock_guard lock(sendMutex_);
  if (eventData_ && eventData_->Contains(eventKey.EventName())) return false;
  if (IsHolding()) {
    // A held name is not in the log yet, so the queue has to be searched as well, or two calls
    // made before Activate would both go out.
    if (IsHeld(eventKey.EventName())) return false;
    return Hold({eventKey.EventName(), "the event " + eventKey.EventName(),
                 [key = std::make_shared<EventKeySnapshot>(eventKey), parameters](AnalyticsManager& m) {
                   // Replays through the full method, so the log is checked again in case the name
                   // was recorded while the call waited.
                   m.SendUniqueEventRaw(*key, parameters);
                 }});
  }
  return SendNow(eventKey, parameters);
}

// Expects sendMutex_ to be held by the caller. The result says whether at least one adapter
// accepted the event; a throwing adapter is logged and counts as not accepting it.
bool AnalyticsManager::SendNow(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  bool result = false;
  // Walks a copy of the list, so an adapter that adds or removes adapters while sending does not
  // invalidate the loop, and each one stays alive until its turn is over.
  for (const auto& adapter : std::vector(adapters_)) {
    try {
      // The |= does not short-circuit, so later adapters are still called after one has accepted.
      result |= adapter->SendEventRaw(eventKey, parameters);
    } catch (const std::exception& ex) {
      engine::Log::Warning("Fail to send event:" + eventKey.EventName() + " @ " + std::string(adapter->TypeName()));
      engine::Log::Warning(ex.what());
    } catch (...) {
      engine::Log::Warning("Fail to send event:" + eventKey.EventName() + " @ " + std::string(adapter->TypeName()));
      engine::Log::Warning("unknown exception");
    }
  }
  // Recorded even when no adapter accepted the event, so a unique event is not tried again after a
  // failed delivery. AddLog locks sendMutex_ a second time, which works because the mutex is
  // recursive.
  AddLog(eventKey.EventName());
  return result;
}

void AnalyticsManager::SendAdRevenueEvent(const Ads::AdRevenue& revenue) {
  // At once, on the thread that reports it (the ad SDK's reporting thread).
  std::lock_guard lock(sendMutex_);
  // Zero and negative amounts are dropped before the holding check, so they take no place in the
  // queue.
  if (revenue.Revenue() <= 0) return;
  if (IsHolding()) {
    Hold({"", "an ad revenue of " + revenue.ToString(),
          [revenue](AnalyticsManager& m) { m.SendAdRevenueEvent(revenue); }});
    return;
  }
  // The amount is compared as it stands, whatever its currency code: on Android 0.99 goes on to
  // the services, while 1.0 is sent only as the invalid-revenue event.
  if (IsAndroid() && revenue.Revenue() >= 1.0) {
    const auto& key = DefaultEventKeys::InvalidRevenueKey();
    SendEvent(key, revenue.Revenue(), revenue.CurrencyCode(),
              "IAA, " + Ads::ToString(revenue.AdType()) + ", " + revenue.AdNetwork());
    engine::Log::Info(key.EventName());
    return;
  }
  AnalyticsServices::Instance().SendAdRevenueEvent(revenue);
}

// ---------------------------------------------------------------------------
// Attribution

void AnalyticsManager::SaveAttribution(const std::string& adNetwork, const std::string& campaign,
                                       std::optional<double> costAmount, const std::string& costCurrency,
                                       const std::string&) {
  if (adNetwork.empty() && campaign.empty()) return;
  FirebaseAnalytics::Instance().SetUserPropertyOfAttribution(adNetwork, campaign);
  // Loads the stored record first; otherwise a report arriving early would start from an empty one
  // and overwrite the saved initial network.
  if (!attrData_) LoadData();
  if (!attrData_) attrData_.emplace();
  AttributionData& d = *attrData_;
  const bool positiveCost = costAmount && *costAmount > 0;
  // Example: "Organic" comes first and sets only LatestNetwork. Then "NetA" with a cost of 0.5
  // fills both the initial and the latest fields. A later "NetB" without a cost changes
  // LatestNetwork but leaves the latest cost at NetA's 0.5.
  if (d.InitialNetwork.empty() && !adNetwork.empty() && !EqualsIgnoreCase(adNetwork, "organic")) {
    d.InitialNetwork = adNetwork;
    if (d.InitialCampaign.empty() && !campaign.empty()) d.InitialCampaign = campaign;
    // The initial cost is taken only from the report that sets the initial network; a cost
    // arriving later reaches just the latest fields.
    if (positiveCost) {
      d.InitialCostAmount = costAmount;
      d.InitialCostCurrency = costCurrency;
    }
  }
  if (!adNetwork.empty()) d.LatestNetwork = adNetwork;
  if (!campaign.empty()) d.LatestCampaign = campaign;
  if (positiveCost) {
    d.LatestCostAmount = costAmount;
    d.LatestCostCurrency = costCurrency;
  }
  SaveAttributionRecord();
}

std::string AnalyticsManager::GetInitialAttributionNetwork() const {
  return attrData_ ? attrData_->InitialNetwork : std::string();
}
std::string AnalyticsManager::GetInitialAttributionCampaign() const {
  return attrData_ ? attrData_->InitialCampaign : std::string();
}
std::optional<double> AnalyticsManager::GetInitialAttributionCostAmount() const {
  return attrData_ ? attrData_->InitialCostAmount : std::nullopt;
}
std::string AnalyticsManager::GetInitialAttributionCostCurrency() const {
  return attrData_ ? attrData_->InitialCostCurrency : std::string();
}

// The check is made on the unrounded cost, so 0.004 gives "0.00" and the currency, not an empty
// string. snprintf cuts text that would not fit the buffer.
std::string AnalyticsManager::GetInitialAttributionCPI() const {
  auto cost = GetInitialAttributionCostAmount();
  if (!cost || *cost <= 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", *cost);
  return std::string(text) + " " + GetInitialAttributionCostCurrency();
}

std::vector<std::string> AnalyticsManager::GetSentEventNames() const {
  std::lock_guard lock(sendMutex_);
  return eventData_ ? eventData_->SentEventNames : std::vector<std::string>{};
}

// ---------------------------------------------------------------------------
// Persistence

void AnalyticsManager::LoadData() {
  // Both records restart empty, so calling this again discards changes in memory that were not
  // saved.
  attrData_.emplace();
  if (auto stored = AnalyticsStore::LoadObject(std::string(AttributionDataKey))) from_json(*stored, *attrData_);

  eventData_.emplace();
  if (auto stored = AnalyticsStore::LoadObject(std::string(EventLogDataKey))) {
    // With no stored log, the names kept by AdjustEventManager seed it, so unique events sent
    // under that record are not repeated. They reach the store with the next save of the log.
    from_json(*stored, *eventData_);
  } else if (AdjustEventManager::Exists()) {
    for (const auto& name : AdjustEventManager::Instance().GetSentEventIdsInObsolescence()) eventData_->Add(name);
  }

  // Clearing the game's progress keeps both records.
  IOUtility::EncryptedPrefs::RegisterSettingsRecord(IOUtility::SettingsRecord::AnalyticsManager, [] {
    if (!AnalyticsManager::IsInstantiated()) return;
    auto& m = AnalyticsManager::Instance();
    if (m.eventData_) AnalyticsStore::SetObject(std::string(EventLogDataKey), *m.eventData_);
    if (m.attrData_) AnalyticsStore::SetObject(std::string(AttributionDataKey), *m.attrData_);
  });
}

void AnalyticsManager::SaveData() {
  if (eventData_) AnalyticsStore::SaveObject(std::string(EventLogDataKey), *eventData_);
  if (attrData_) SaveAttributionRecord();
}

void AnalyticsManager::SaveAttributionRecord() {
  AnalyticsStore::SaveObject(std::string(AttributionDataKey), *attrData_);
}

void AnalyticsManager::AddLog(const std::string& eventName) {
  std::lock_guard lock(sendMutex_);
  // A name already in the log ends here, so repeated events cost no write to the store.
  if (!eventData_ || !eventData_->Add(eventName)) return;
  // The store is the main thread's: an event sent on another thread is in
  // the log at once (a unique event goes out once) and saved there.
  if (!OnOwningThread()) {
    MainThreadActionContainer::AddActionOnUpdate([] {
      // The manager may have been reset between the send and this action. If it still exists, the
      // whole current log is written, including names added in the meantime.
      if (!AnalyticsManager::IsInstantiated()) return;
      auto& m = AnalyticsManager::Instance();
      std::lock_guard saving(m.sendMutex_);
      if (m.eventData_) AnalyticsStore::SaveObject(std::string(EventLogDataKey), *m.eventData_);
    });
    return;
  }
  AnalyticsStore::SaveObject(std::string(EventLogDataKey), *eventData_);
}

}  // namespace Tidekit::Analytics
