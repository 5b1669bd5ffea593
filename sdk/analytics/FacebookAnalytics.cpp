/*
 * Starts the app-events service and sends it events under its own names. Activate passes the
 * privacy options, initialises the service and, once that is answered, opens a gate on the main
 * thread. SendEvent converts an event at once but sends it through that gate, so events raised
 * early wait for the start. The state, gate and service sit in one shared block, which lets a late
 * answer find out whether the wrapper still exists.
 */
#include "sdk/analytics/FacebookAnalytics.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "sdk/analytics/ActivationGate.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Analytics {

using Platform::FacebookParameters;
using Platform::FacebookValue;

// Owned by the wrapper; the Init callback holds it weakly, so a pending start does not keep it
// alive.
struct FacebookAnalytics::Shared {
  std::shared_ptr<Platform::IFacebookService> service;
  std::shared_ptr<ActivationGate> gate = ActivationGate::Create();
  std::atomic<int> state{StateIdle};
};

namespace {

std::unique_ptr<FacebookAnalytics>& FacebookSlot() {
  static std::unique_ptr<FacebookAnalytics> instance;
  return instance;
}

std::mutex& CheckMutex() {
  static std::mutex m;
  return m;
}
std::function<bool()>& CcpaCheck() {
  static std::function<bool()> check;
  return check;
}

bool IsInCcpa() {
  std::function<bool()> check;
  {
    std::lock_guard lock(CheckMutex());
    check = CcpaCheck();
  }
  // The check runs on a copy, after the lock is released, so it may take its time or call
  // SetCcpaCheck itself without a deadlock.
  return check && check();
}

std::string Mapped(const std::map<std::string, std::string>& table, const std::string& name) {
  auto it = table.find(name);
  return it == table.end() ? name : it->second;
}

// Keeps names unique: a second value under the same name replaces the first in its place. This
// matters because "skin_id" and "achievement_id" both map to "fb_content_id"; if a key has both,
// the later parameter wins.
void Put(FacebookParameters& params, const std::string& name, FacebookValue value) {
  for (auto& [n, v] : params)
    if (n == name) {
      v = std::move(value);
      return;
    }
  params.emplace_back(name, std::move(value));
}

FacebookValue ToFacebookValue(const EventValue& value) {
  if (auto* b = std::get_if<bool>(&value)) return static_cast<int64_t>(*b ? 1 : 0);
  if (auto* i = std::get_if<int32_t>(&value)) return static_cast<int64_t>(*i);
  if (auto* l = std::get_if<int64_t>(&value)) return *l;
  if (auto* d = std::get_if<double>(&value)) return *d;
  return std::get<std::string>(value);
}

// The value to sum: int, float and 64-bit int parameters, as a float.
std::optional<float> SumValue(ParameterType type, const EventValue& value) {
  switch (type) {
    case ParameterType::Int:
    case ParameterType::Long:
      if (auto* i = std::get_if<int32_t>(&value)) return static_cast<float>(*i);
      if (auto* l = std::get_if<int64_t>(&value)) return static_cast<float>(*l);
      return std::nullopt;
    case ParameterType::Float:
      // A float parameter is held as a double since boxing, so it is read as one and narrowed
      // back. Parameters declared Double are not summed.
      if (auto* d = std::get_if<double>(&value)) return static_cast<float>(*d);
      return std::nullopt;
    case ParameterType::Bool:
    case ParameterType::Double:
    case ParameterType::String: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

const std::map<std::string, std::string>& FacebookAnalytics::EventNameTable() {
  static const std::map<std::string, std::string> table{
      {"stage_first_end", "fb_mobile_level_achieved"},
      {"post_rate_score", "fb_mobile_rate"},
      {"unlock_achievement", "fb_mobile_achievement_unlocked"},
      {"tutorial_complete", "fb_mobile_tutorial_completion"},
  };
  return table;
}

const std::map<std::string, std::string>& FacebookAnalytics::ParameterNameTable() {
  static const std::map<std::string, std::string> table{
      {"level_name", "fb_level"},
      {"skin_id", "fb_content_id"},
      {"achievement_id", "fb_content_id"},
      {"success", "fb_success"},
  };
  return table;
}

const std::set<std::string>& FacebookAnalytics::ParamToSum() {
  static const std::set<std::string> names{"score"};
  return names;
}

FacebookAnalytics& FacebookAnalytics::Instance() {
  auto& slot = FacebookSlot();
  if (!slot) {
    slot = std::make_unique<FacebookAnalytics>(Platform::ServiceSlot<Platform::IFacebookService>::Get());
    // The registered action empties the slot; a later Instance() call then builds a new wrapper
    // around the service installed at that time.
    ProcessStatics::Register(&FacebookSlot(), [] { FacebookSlot().reset(); });
  }
  return *slot;
}

bool FacebookAnalytics::IsInstantiated() { return FacebookSlot() != nullptr; }

FacebookAnalytics::FacebookAnalytics(std::shared_ptr<Platform::IFacebookService> service)
    : shared_(std::make_shared<Shared>()) {
  shared_->service = std::move(service);
}

FacebookAnalytics::~FacebookAnalytics() = default;

int FacebookAnalytics::state() const { return shared_->state.load(); }

void FacebookAnalytics::SetCcpaCheck(std::function<bool()> isInCcpa) {
  std::lock_guard lock(CheckMutex());
  CcpaCheck() = std::move(isInCcpa);
}

void FacebookAnalytics::Activate(bool) {
  auto service = shared_->service;
  if (!service) {
    engine::Log::Error("FacebookAnalytics.Activate: no app-events service is installed.");
    return;
  }
  // A call made while a start is pending, or after it succeeded, does nothing.
  if (service->IsInitialized() || state() != StateIdle) return;
  shared_->state = StateActivating;
  MainThreadActionContainer::EnsureStarted();
  // The options are set before Init so that the service has them when it starts.
  if (IsInCcpa())
    service->SetDataProcessingOptions({"LDU"}, 0, 0);
  else
    service->SetDataProcessingOptions({}, 0, 0);
  std::weak_ptr<Shared> weak = shared_;
  service->Init([weak] {
    MainThreadActionContainer::AddActionOnUpdate(
        [weak] {
          auto shared = weak.lock();
          if (!shared || !shared->service) return;
          // The order matters: the gate opens last, so no held event is sent before ActivateApp,
          // and an action run by the gate already sees StateActive.
          shared->service->ActivateApp();
          shared->state = StateActive;
          shared->gate->Open();
        },
        true);
  });
}

void FacebookAnalytics::DoAfterActivated(std::function<void()> action) { shared_->gate->Run(std::move(action)); }

void FacebookAnalytics::SendEvent(const IEventKey& eventKey, const std::vector<EventValue>& parameters) {
  const std::string name = Mapped(EventNameTable(), eventKey.EventName());
  const auto& names = eventKey.ParameterNames();
  const auto& types = eventKey.ParameterTypes();
  FacebookParameters mapped;
  std::optional<float> valueToSum;
  // Stops at the shorter list: values without a name are dropped, and so are names without a
  // value.
  for (size_t i = 0; i < parameters.size() && i < names.size(); ++i) {
    Put(mapped, Mapped(ParameterNameTable(), names[i]), ToFacebookValue(parameters[i]));
    // The test uses our own name, not the mapped one. The parameter also stays in the list: an int
    // "score" of 250 is sent as the parameter 250 and as the sum 250.0.
    if (ParamToSum().contains(names[i]))
      if (auto sum = SumValue(types[i], parameters[i])) valueToSum = sum;
  }
  // Compares the mapped name, so "post_rate_score" gets this parameter too.
  if (name == "fb_mobile_rate") Put(mapped, "fb_max_rating_value", int64_t{5});
  // The action owns copies of all it needs, so the key and the values may be gone by the time the
  // gate runs it.
  DoAfterActivated([service = shared_->service, name, valueToSum, mapped = std::move(mapped)] {
    if (!service) return;
    if (mapped.empty())
      service->LogAppEvent(name, std::nullopt, {});
    else
      service->LogAppEvent(name, valueToSum, mapped);
  });
}

}  // namespace Tidekit::Analytics
