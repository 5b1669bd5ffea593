/*
 * Answers the attribution SDK's calls locally, logging them through lines_ and giving callbacks
 * their results on worker_. Start schedules the moment the service becomes ready; getters called
 * earlier wait in waiting_ and run then, after the attribution callback. mutex_ guards started_,
 * ready_ and waiting_, and is released before callbacks run. The device id is settled in the
 * constructor.
 */
#include "platform/desktop/services/AdjustDesktopService.h"

#include <cctype>
#include <random>

#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace Tidekit::Desktop {

namespace {

// Starting from an object makes empty parameters come out as {} and not null.
nlohmann::json ToJson(const Platform::AdjustParameters& params) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, v] : params) out[k] = v;
  return out;
}

// An id as this service makes them: letters, digits and dashes, not too long.
bool IsAdid(const std::string& id) {
  // Ids made here have 32 characters, well within the limit.
  if (id.empty() || id.size() > 64) return false;
  // unsigned char matters: std::isalnum is undefined for negative values, which bytes above 127
  // may become.
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-') return false;
  return true;
}

// The device's id, kept across runs; a kept file that does not hold one is
// set aside (never overwritten) and a new id is made.
std::string LoadOrMakeAdid(const std::string& dataDir) {
  const std::string path = engine::files::Join(engine::files::Join(dataDir, "analytics"), "adjust_device.json");
  std::string readError;
  if (auto text = engine::files::ReadFile(path, readError)) {
    // With exceptions off, broken JSON gives a discarded value that fails is_object, so it is set
    // aside like any other wrong content.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains("adid") && j["adid"].is_string() && IsAdid(j["adid"].get<std::string>()))
      return j["adid"].get<std::string>();
    engine::files::SetAsideLogged("AdjustDesktopService", path, "does not hold a device id; a new one is made");
  } else if (!readError.empty()) {
    engine::files::SetAsideLogged("AdjustDesktopService", path,
                                  "cannot be read (" + readError + "); a new device id is made");
  }
  std::random_device rd;
  std::string adid;
  const char* digits = "0123456789abcdef";
  // Each draw gives one hex digit, so the result passes IsAdid when the next run reads it.
  for (int i = 0; i < 32; ++i) adid += digits[rd() % 16];
  engine::files::CreateDirectories(engine::files::Join(dataDir, "analytics"));
  // Kept by the writer's thread: the service starts without waiting for the disk.
  engine::files::FileWriter::Shared().Write(
      path, nlohmann::json{{"adid", adid}}.dump(), [](bool ok, const std::string& error) {
        // A failed write costs only persistence: this run goes on with its id, and the next one
        // makes another.
        if (!ok) engine::Log::Warning("AdjustDesktopService: the device id could not be kept: " + error);
      });
  return adid;
}

}  // namespace

nlohmann::json AdjustDesktopService::ToJson(const Platform::AdjustAttribution& a) {
  return {{"network", a.network},
          {"campaign", a.campaign},
          {"adgroup", a.adgroup},
          {"creative", a.creative},
          {"costAmount", a.costAmount ? nlohmann::json(*a.costAmount) : nlohmann::json(nullptr)},
          {"costCurrency", a.costCurrency}};
}

// attribution_ and adid_ are set here and not changed by the methods below, so worker tasks read
// them without the lock.
AdjustDesktopService::AdjustDesktopService(const std::string& dataDir, const engine::Clock& clock,
                                           Platform::AdjustAttribution attribution, double readyDelaySeconds)
    : lines_(dataDir, "adjust.jsonl", clock),
      attribution_(std::move(attribution)),
      adid_(LoadOrMakeAdid(dataDir)),
      readyDelay_(readyDelaySeconds),
      worker_(clock) {}

void AdjustDesktopService::Start(const Platform::AdjustConfig& config) {
  {
    std::lock_guard lock(mutex_);
    // Later calls do nothing, so their callback is dropped and no second ready task is posted.
    if (started_) return;
    started_ = true;
  }
  lines_.Call("Start",
              {{"environment",
                config.environment == Platform::AdjustConfig::Environment::Production ? "production" : "sandbox"},
               {"sendInBackground", config.sendInBackground},
               {"needsCost", config.needsCost}});
  // Copied because the task runs after the caller's config may be gone.
  auto changed = config.attributionChanged;
  worker_.PostAfter(readyDelay_, [this, changed] {
    std::vector<std::function<void()>> waiting;
    {
      std::lock_guard lock(mutex_);
      // Setting ready_ and taking the queue under one lock means a task is either in the queue
      // taken here or sees ready_ in WhenReady; none is lost or run twice.
      ready_ = true;
      waiting.swap(waiting_);
    }
    lines_.Call("AttributionChanged", ToJson(attribution_));
    // Runs unlocked, so a callback may call GetAdid, which takes mutex_ itself.
    if (changed) changed(attribution_);
    for (auto& task : waiting) task();
  });
}

// Tasks given before Start stay queued until Start's delay has passed.
void AdjustDesktopService::WhenReady(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (!ready_) {
      waiting_.push_back(std::move(task));
      return;
    }
  }
  // Posted even when ready, so the callback runs on the worker and not inside the caller's own
  // call.
  worker_.Post(std::move(task));
}

void AdjustDesktopService::SetEnabled(bool enabled) { lines_.Call("SetEnabled", {{"enabled", enabled}}); }
void AdjustDesktopService::TrackMeasurementConsent(bool granted) {
  lines_.Call("TrackMeasurementConsent", {{"granted", granted}});
}
void AdjustDesktopService::OnPause() { lines_.Call("OnPause"); }
void AdjustDesktopService::OnResume() { lines_.Call("OnResume"); }

void AdjustDesktopService::TrackEvent(const Platform::AdjustEvent& event) {
  // The full name is needed: inside the class, the member ToJson for attributions hides the free
  // function for parameters.
  lines_.Event(event.token, ::Tidekit::Desktop::ToJson(event.callbackParameters),
               {{"partnerParameters", ::Tidekit::Desktop::ToJson(event.partnerParameters)}});
}

void AdjustDesktopService::TrackAdRevenue(const Platform::AdjustAdRevenue& r) {
  lines_.Event("ad_revenue", {{"source", r.source},
                              {"revenue", r.revenue},
                              {"currency", r.currency},
                              {"network", r.network},
                              {"unit", r.unit},
                              {"placement", r.placement}});
}

void AdjustDesktopService::GetAdid(std::function<void(std::string)> done) {
  WhenReady([this, done = std::move(done)] {
    if (done) done(adid_);
  });
}

void AdjustDesktopService::GetAttribution(std::function<void(const Platform::AdjustAttribution&)> done) {
  WhenReady([this, done = std::move(done)] {
    if (done) done(attribution_);
  });
}

void AdjustDesktopService::UpdateConversionValue(int value, const std::string& coarseValue, bool lockWindow,
                                                 std::function<void(std::string)> done) {
  lines_.Call("UpdateConversionValue", {{"value", value}, {"coarseValue", coarseValue}, {"lockWindow", lockWindow}});
  // Goes straight to the worker without WhenReady, so it is answered even before Start.
  worker_.Post([done = std::move(done)] {
    if (done) done("");
  });
}

}  // namespace Tidekit::Desktop
