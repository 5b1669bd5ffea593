/*
 * Simulates an ad network with two workers: network_ runs loads, shows, closes and posted bids,
 * reporting_ the revenue reports. Calls change state under mutex_ and post timed tasks, whose
 * results reach the listeners through Emit and Deliver. A full-screen ad must be loaded first, is
 * used up by its show and occupies showing_ until CloseAd. mutex_ is released before listeners run
 * or a helper that locks it is called. Settle or Poll collects the threads that Deliver starts.
 */
#include "platform/desktop/services/LocalAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/desktop/services/WorkerClockWait.h"
#include "sdk/core/JsonFields.h"

namespace Tidekit::Desktop {

using Tidekit::Platform::MaxAdEvent;
using Tidekit::Platform::MaxAdKind;
using Tidekit::Platform::MaxEventType;

namespace {
MaxAdEvent Event(MaxAdKind kind, MaxEventType type, const std::string& id, std::string error = {}) {
  MaxAdEvent e;
  e.kind = kind;
  e.type = type;
  e.adUnitId = id;
  e.errorMessage = std::move(error);
  return e;
}
}  // namespace

void from_json(const nlohmann::json& j, LocalAdNetworkSettings& s) {
  // recordPath is not read here, so the JSON cannot switch recording on; code has to set it.
  const Tidekit::JsonFields::Reader read(j, "LocalAdNetwork");
  read("countryCode", s.countryCode);
  read("consentGeography", s.consentGeography);
  read("initDelaySeconds", s.initDelaySeconds);
  read("loadDelaySeconds", s.loadDelaySeconds);
  read("fillRate", s.fillRate);
  read("playFailureRate", s.playFailureRate);
  read("revenueDelaySeconds", s.revenueDelaySeconds);
  read("bannerRevenue", s.bannerRevenue);
  read("interstitialRevenue", s.interstitialRevenue);
  read("rewardedRevenue", s.rewardedRevenue);
  read("networkName", s.networkName);
  read("rewardAfterSeconds", s.rewardAfterSeconds);
  read("autoCloseSeconds", s.autoCloseSeconds);
  read("seed", s.seed);
}

// One thread running timed tasks in due order (ties in posting order). Due
// times are on the engine clock, which may be a manual one; between tasks
// the thread sleeps until the next is due or one is posted.
class LocalAdNetwork::Worker {
 public:
  explicit Worker(const engine::Clock& clock)
      : clock_(clock), clockWait_(clock, mutex_, wake_), thread_([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    // A running task is allowed to finish; those still waiting are dropped.
    thread_.join();
  }

  void Post(double delay, std::function<void()> fn) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back({clock_.MonotonicSeconds() + std::max(0.0, delay), sequence_++, std::move(fn)});
    }
    wake_.notify_all();
  }

  /// True when nothing due by now waits or runs.
  bool Idle() {
    std::lock_guard lock(mutex_);
    return IdleLocked(clock_.MonotonicSeconds());
  }
  /// Sleeps until nothing due by now waits or runs.
  void WaitIdle() {
    // The time is taken once, so tasks that fall due during the wait do not prolong it. Called
    // from one of this worker's own tasks it would not return, as running_ stays true.
    const double now = clock_.MonotonicSeconds();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return stop_ || IdleLocked(now); });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
      });
      if (next == tasks_.end() || next->due > clock_.MonotonicSeconds()) {
        clockWait_.Wait(lock, next == tasks_.end() ? Tidekit::Desktop::WorkerClockWait::kNoDeadline : next->due);
        continue;
      }
      // The function is moved out before erase destroys the task, and runs unlocked so that it may
      // post tasks itself.
      auto fn = std::move(next->fn);
      tasks_.erase(next);
      // Covers the time when the task has left tasks_ but not finished; without it Idle would
      // answer true in the middle of a task.
      running_ = true;
      lock.unlock();
      fn();
      lock.lock();
      running_ = false;
      idle_.notify_all();
    }
  }

  bool IdleLocked(double now) const {
    return !running_ && std::none_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.due <= now; });
  }

  const engine::Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Task> tasks_;
  long long sequence_ = 0;
  bool running_ = false;
  bool stop_ = false;
  Tidekit::Desktop::WorkerClockWait clockWait_;
  std::thread thread_;  // last: starts once the rest is ready
};

LocalAdNetwork::LocalAdNetwork(const engine::Clock& clock, LocalAdNetworkSettings settings)
    : clock_(clock),
      settings_(std::move(settings)),
      network_(std::make_unique<Worker>(clock)),
      reporting_(std::make_unique<Worker>(clock)),
      random_(settings_.seed) {}

LocalAdNetwork::~LocalAdNetwork() {
  // Network tasks post to reporting_ through PayRevenue, so the network worker has to stop first.
  // The fresh threads are joined last, as tasks of both workers can start them.
  network_.reset();
  reporting_.reset();
  ReapThreads();
}

void LocalAdNetwork::ReapThreads() {
  std::vector<FreshThread> threads;
  {
    // Swapped out under the lock but joined without it, as a callback still running may need
    // mutex_. Must not be reached from such a callback, which would then join itself.
    std::lock_guard lock(mutex_);
    threads.swap(freshThreads_);
  }
  for (auto& t : threads) t.thread.join();
}

void LocalAdNetwork::ReapFinishedThreads() {
  std::vector<FreshThread> finished;
  {
    std::lock_guard lock(mutex_);
    auto running = std::partition(freshThreads_.begin(), freshThreads_.end(),
                                  [](const FreshThread& t) { return !t.done->load(); });
    std::move(running, freshThreads_.end(), std::back_inserter(finished));
    freshThreads_.erase(running, freshThreads_.end());
  }
  // Each has returned from its callback: the join does not wait.
  for (auto& t : finished) t.thread.join();
}

// Joins only finished callbacks and waits for no task, unlike Settle.
void LocalAdNetwork::Poll() { ReapFinishedThreads(); }

// Needs two idle passes in a row: a task ending just after ReapThreads may have started a fresh
// thread whose callback posts again, and only the next pass joins it. Must not be called from a
// worker's task, which would wait for itself.
void LocalAdNetwork::Settle() {
  // A task may post further tasks due at once, on either thread.
  for (int stable = 0; stable < 2;) {
    ReapThreads();
    if (network_->Idle() && reporting_->Idle()) {
      ++stable;
    } else {
      stable = 0;
      network_->WaitIdle();
      reporting_->WaitIdle();
    }
  }
}

void LocalAdNetwork::Post(double delaySeconds, std::function<void()> task) {
  network_->Post(delaySeconds, std::move(task));
}

// Runs the report on the calling thread, or on a thread of its own in FreshThread mode;
// duplicateCallbacks makes either happen twice. Call it without holding mutex_, which the
// fresh-thread path locks and a report may need.
void LocalAdNetwork::Deliver(std::function<void()> report) {
  const int times = hooks_.duplicateCallbacks ? 2 : 1;
  for (int i = 0; i < times; ++i) {
    if (hooks_.callbackThread == CallbackThread::FreshThread) {
      auto done = std::make_shared<std::atomic<bool>>(false);
      std::lock_guard lock(mutex_);
      freshThreads_.push_back({done, std::thread([report, done] {
                                 report();
                                 // Set only after the report has returned, so ReapFinishedThreads
                                 // can join without blocking.
                                 done->store(true);
                               })});
    } else {
      report();
    }
  }
}

// Gives a number from 0 up to but not including 1. The lock guards the generator, which several
// threads use; the same seed and order of draws give the same results.
double LocalAdNetwork::Draw() {
  std::lock_guard lock(mutex_);
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

bool LocalAdNetwork::LoadFills() {
  // Takes one forced failure per load: with failNextLoads at 2, the next two loads fail and the
  // third draws. The exchange is retried when another thread changed the counter first, so no
  // failure is used twice. A forced failure makes no draw.
  for (int n = hooks_.failNextLoads.load(); n > 0; n = hooks_.failNextLoads.load())
    if (hooks_.failNextLoads.compare_exchange_weak(n, n - 1)) return false;
  return Draw() < settings_.fillRate;
}

bool LocalAdNetwork::PlayFails() {
  // Same countdown as in LoadFills with the result turned round: true means the play fails.
  for (int n = hooks_.failNextPlays.load(); n > 0; n = hooks_.failNextPlays.load())
    if (hooks_.failNextPlays.compare_exchange_weak(n, n - 1)) return true;
  return Draw() < settings_.playFailureRate;
}

void LocalAdNetwork::Record(const std::string& what, const std::string& adUnitId) {
  if (settings_.recordPath.empty()) return;
  const nlohmann::json line{{"t", Now()}, {"what", what}, {"adUnitId", adUnitId}};
  // A lock of its own keeps file writing from holding up the ad state. The file is opened and
  // closed for each line, so a line does not sit in a buffer until the run ends.
  std::lock_guard lock(recordMutex_);
  std::ofstream out(settings_.recordPath, std::ios::app);
  out << line.dump() << '\n';
}

void LocalAdNetwork::Emit(const MaxAdEvent& e) {
  std::vector<std::shared_ptr<Tidekit::Platform::IMaxSdkListener>> listeners;
  {
    std::lock_guard lock(mutex_);
    // Copied so that a listener may add or remove listeners from its callback. One removed after
    // the copy can still get this event; the shared pointer keeps it alive for that.
    listeners = listeners_;
  }
  Deliver([listeners, e] {
    for (auto& l : listeners) l->OnAdEvent(e);
  });
}

// --- Start and consent --------------------------------------------------------

void LocalAdNetwork::AddListener(std::shared_ptr<Tidekit::Platform::IMaxSdkListener> listener) {
  std::lock_guard lock(mutex_);
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void LocalAdNetwork::RemoveListener(const std::shared_ptr<Tidekit::Platform::IMaxSdkListener>& listener) {
  std::lock_guard lock(mutex_);
  std::erase(listeners_, listener);
}

void LocalAdNetwork::SetSdkKey(const std::string&) { Record("SetSdkKey", ""); }

void LocalAdNetwork::InitializeSdk() {
  Record("InitializeSdk", "");
  Post(settings_.initDelaySeconds, [this] { EmitSdkInitialized(); });
}

void LocalAdNetwork::EmitSdkInitialized() {
  std::vector<std::shared_ptr<Tidekit::Platform::IMaxSdkListener>> listeners;
  {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    listeners = listeners_;
  }
  // Read after the block above, since it locks mutex_ itself; initialized_ is already true by
  // then.
  const auto config = GetSdkConfiguration();
  Deliver([listeners, config] {
    for (auto& l : listeners) l->OnSdkInitialized(config);
  });
}

Tidekit::Platform::MaxSdkConfiguration LocalAdNetwork::GetSdkConfiguration() const {
  std::lock_guard lock(mutex_);
  return {initialized_, settings_.countryCode, settings_.consentGeography};
}

void LocalAdNetwork::ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) {
  Record("ShowCmpForExistingUser", "");
  Post(0.2, [this, done] {
    if (done) Deliver([done] { done(std::nullopt); });
  });
}

// --- Banner -------------------------------------------------------------------

void LocalAdNetwork::CreateBanner(const std::string& id, Tidekit::Platform::MaxBannerPosition position) {
  Record("CreateBanner", id);
  int held = 0;
  {
    std::lock_guard lock(mutex_);
    banners_[id] = BannerAd{id, position, false, true};
    // A second create without a destroy replaces the entry in banners_ but still counts here: two
    // creates give 2. DestroyBanner then brings the unit back to 0, while mostBannersOfAUnit_
    // stays 2.
    held = ++bannersHeld_[id];
    mostBannersOfAUnit_ = std::max(mostBannersOfAUnit_, held);
  }
  engine::Log::Info("LocalAdNetwork.CreateBanner: " + id + " banners of the unit: " + std::to_string(held));
  Post(settings_.loadDelaySeconds, [this, id] {
    MaxAdEvent e = Event(MaxAdKind::Banner, MaxEventType::Loaded, id);
    if (!LoadFills()) {
      e.type = MaxEventType::LoadFailed;
      e.errorMessage = "NO_FILL";
      Emit(e);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // The banner may have been destroyed while loading; find avoids creating it anew, as
      // indexing would.
      if (auto it = banners_.find(id); it != banners_.end()) it->second.loaded = true;
    }
    Emit(e);
    PayRevenue(MaxAdKind::Banner, id);
  });
}

void LocalAdNetwork::StartBannerAutoRefresh(const std::string& id) {
  std::lock_guard lock(mutex_);
  bannersRefreshing_.insert(id);
}
void LocalAdNetwork::StopBannerAutoRefresh(const std::string& id) {
  std::lock_guard lock(mutex_);
  bannersRefreshing_.erase(id);
}
void LocalAdNetwork::ShowBanner(const std::string& id) {
  Record("ShowBanner", id);
  std::lock_guard lock(mutex_);
  if (auto it = banners_.find(id); it != banners_.end()) it->second.visible = true;
}
void LocalAdNetwork::HideBanner(const std::string& id) {
  Record("HideBanner", id);
  std::lock_guard lock(mutex_);
  if (auto it = banners_.find(id); it != banners_.end()) it->second.visible = false;
}
void LocalAdNetwork::DestroyBanner(const std::string& id) {
  Record("DestroyBanner", id);
  // Comes before the lock, as StopBannerAutoRefresh takes mutex_ itself.
  StopBannerAutoRefresh(id);
  std::lock_guard lock(mutex_);
  banners_.erase(id);
  bannersHeld_.erase(id);
}

int LocalAdNetwork::BannersOfUnit(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto it = bannersHeld_.find(id);
  return it == bannersHeld_.end() ? 0 : it->second;
}

int LocalAdNetwork::MostBannersOfAUnit() const {
  std::lock_guard lock(mutex_);
  return mostBannersOfAUnit_;
}

std::vector<LocalAdNetwork::BannerAd> LocalAdNetwork::Banners() const {
  std::lock_guard lock(mutex_);
  std::vector<BannerAd> all;
  for (const auto& [id, banner] : banners_) all.push_back(banner);
  return all;
}

// --- Full-screen ads ------------------------------------------------------------

void LocalAdNetwork::LoadInterstitial(const std::string& id) { LoadFullScreen(MaxAdKind::Interstitial, id); }
void LocalAdNetwork::LoadRewardedAd(const std::string& id) { LoadFullScreen(MaxAdKind::Rewarded, id); }
void LocalAdNetwork::ShowInterstitial(const std::string& id) { ShowFullScreen(MaxAdKind::Interstitial, id); }
void LocalAdNetwork::ShowRewardedAd(const std::string& id) { ShowFullScreen(MaxAdKind::Rewarded, id); }

bool LocalAdNetwork::IsInterstitialReady(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return loadedInterstitials_.count(id) > 0;
}
bool LocalAdNetwork::IsRewardedAdReady(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return loadedRewarded_.count(id) > 0;
}

void LocalAdNetwork::LoadFullScreen(MaxAdKind kind, const std::string& id) {
  Record(kind == MaxAdKind::Rewarded ? "LoadRewardedAd" : "LoadInterstitial", id);
  auto result = [this, kind, id] {
    MaxAdEvent e = Event(kind, MaxEventType::Loaded, id);
    // The ad is marked ready before Emit, so a listener that asks for readiness on Loaded gets
    // true. The lock ends with this branch, as Emit takes it again.
    if (LoadFills()) {
      std::lock_guard lock(mutex_);
      (kind == MaxAdKind::Rewarded ? loadedRewarded_ : loadedInterstitials_).insert(id);
    } else {
      e.type = MaxEventType::LoadFailed;
      e.errorMessage = "NO_FILL";
    }
    Emit(e);
  };
  // In Caller mode the listeners hear the result on this thread before the load call returns.
  if (hooks_.callbackThread == CallbackThread::Caller)
    result();
  else
    Post(settings_.loadDelaySeconds, result);
}

// Claims the loaded ad, makes it the current one, then schedules its life. Posting order matters:
// reward and close share the network worker with Displayed, so on equal due times they come after
// it. Revenue goes through the other worker and has no fixed place among them.
void LocalAdNetwork::ShowFullScreen(MaxAdKind kind, const std::string& id) {
  Record(kind == MaxAdKind::Rewarded ? "ShowRewardedAd" : "ShowInterstitial", id);
  const std::string refusal = TakeForShow(kind, id);
  if (!refusal.empty()) {
    Post(0.1, [this, kind, id, refusal] { Emit(Event(kind, MaxEventType::DisplayFailed, id, refusal)); });
    return;
  }
  long long serial = 0;
  {
    std::lock_guard lock(mutex_);
    showing_ = ShowingAd{kind, id, Now(), false};
    // The timers of a show carry its number. If show 1 is closed early and show 2 starts, a timer
    // holding 1 finds showSerial_ at 2 and does nothing.
    serial = ++showSerial_;
  }
  auto displayed = [this, kind, id] { Emit(Event(kind, MaxEventType::Displayed, id)); };
  if (hooks_.callbackThread == CallbackThread::Caller)
    displayed();
  else
    Post(0, displayed);
  PayRevenue(kind, id);
  if (kind == MaxAdKind::Rewarded) ScheduleReward(serial, id);
  ScheduleClose(kind, id, serial);
}

std::string LocalAdNetwork::TakeForShow(MaxAdKind kind, const std::string& id) {
  std::string refusal;
  {
    std::lock_guard lock(mutex_);
    auto& loaded = kind == MaxAdKind::Rewarded ? loadedRewarded_ : loadedInterstitials_;
    if (!loaded.count(id))
      refusal = "AD_NOT_READY";
    else if (showing_)
      refusal = "ANOTHER_AD_SHOWING";
    // An ad refused because another is showing stays loaded; one that fails to play is used up, as
    // it is erased before PlayFails is asked.
    if (refusal.empty()) loaded.erase(id);
  }
  if (refusal.empty() && PlayFails()) refusal = "DISPLAY_FAILED";
  return refusal;
}

void LocalAdNetwork::ScheduleReward(long long serial, const std::string& id) {
  Post(settings_.rewardAfterSeconds, [this, serial, id] {
    {
      std::lock_guard lock(mutex_);
      // No reward if the ad was closed first or another show has begun, and at most one per show.
      if (!showing_ || showSerial_ != serial || showing_->rewarded) return;
      showing_->rewarded = true;
    }
    MaxAdEvent e = Event(MaxAdKind::Rewarded, MaxEventType::ReceivedReward, id);
    e.reward = {"Reward", 1};
    Emit(e);
  });
}

void LocalAdNetwork::ScheduleClose(MaxAdKind kind, const std::string& id, long long serial) {
  double stay = settings_.autoCloseSeconds;
  Viewer viewer;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the viewer runs without mutex_ and may call back into the network, for
    // instance CurrentAd.
    viewer = viewer_;
  }
  if (viewer) {
    // The viewer's answer is taken as it is, so it can close a rewarded ad before the reward,
    // which is then not given.
    stay = viewer(ShowingAd{kind, id, Now(), false});
  } else if (stay >= 0 && kind == MaxAdKind::Rewarded) {
    // The ad's own rule: a rewarded ad may be closed once it has paid. The
    // close is posted after the reward, so on a tie the reward comes first.
    stay = std::max(stay, settings_.rewardAfterSeconds);
  }
  // A negative stay sets no timer: the ad remains until CloseAd is called. Without a viewer,
  // autoCloseSeconds 5 and rewardAfterSeconds 30 keep an interstitial for 5 s and a rewarded ad
  // for 30 s.
  if (stay >= 0)
    Post(stay, [this, serial] {
      {
        std::lock_guard lock(mutex_);
        if (!showing_ || showSerial_ != serial) return;
      }
      CloseAd();
    });
}

void LocalAdNetwork::PayRevenue(MaxAdKind kind, const std::string& id) {
  Tidekit::Platform::MaxAdInfo info;
  info.adUnitId = id;
  info.networkName = settings_.networkName;
  info.revenuePrecision = "exact";
  switch (kind) {
    case MaxAdKind::Banner:
      info.revenue = settings_.bannerRevenue;
      info.adFormat = "BANNER";
      break;
    case MaxAdKind::Interstitial:
      info.revenue = settings_.interstitialRevenue;
      info.adFormat = "INTER";
      break;
    case MaxAdKind::Rewarded:
      info.revenue = settings_.rewardedRevenue;
      info.adFormat = "REWARDED";
      break;
  }
  // The amount is settled before posting; the report may come after the ad has closed, and on
  // another thread than the ad's other events.
  reporting_->Post(settings_.revenueDelaySeconds, [this, kind, id, info] {
    Record("RevenuePaid", id);
    MaxAdEvent e = Event(kind, MaxEventType::RevenuePaid, id);
    e.info = info;
    Emit(e);
  });
}

void LocalAdNetwork::SetViewer(Viewer viewer) {
  std::lock_guard lock(mutex_);
  // An ad already showing keeps the closing time it was given; an empty viewer brings back
  // autoCloseSeconds.
  viewer_ = std::move(viewer);
}

std::optional<LocalAdNetwork::ShowingAd> LocalAdNetwork::CurrentAd() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

void LocalAdNetwork::CloseAd() {
  std::optional<ShowingAd> closed;
  {
    std::lock_guard lock(mutex_);
    // Taking the ad out in one locked step means that of two calls at once, say the timer's and a
    // direct one, only the first posts Hidden; the other finds nothing and returns.
    closed = std::exchange(showing_, std::nullopt);
  }
  if (!closed) return;
  Record("CloseAd", closed->adUnitId);
  // showing_ is already empty here, so another ad can be shown before Hidden is reported.
  Post(0, [this, c = *closed] { Emit(Event(c.kind, MaxEventType::Hidden, c.adUnitId)); });
}

void LocalAdNetwork::ClickAd() {
  auto ad = CurrentAd();
  if (!ad) return;
  // The ad is copied, so the click is still reported if the ad closes before the task runs.
  Post(0, [this, a = *ad] { Emit(Event(a.kind, MaxEventType::Clicked, a.adUnitId)); });
}

// --- Extra parameters -------------------------------------------------------------

void LocalAdNetwork::SetBannerLocalExtraParameter(const std::string& id, const std::string& key,
                                                  const std::string& value) {
  std::lock_guard lock(mutex_);
  // The three setters share this map by ad unit id, whatever the format; setting a key again
  // replaces its value.
  extras_[id][key] = value;
}
void LocalAdNetwork::SetInterstitialLocalExtraParameter(const std::string& id, const std::string& key,
                                                        const std::string& value) {
  SetBannerLocalExtraParameter(id, key, value);
}
void LocalAdNetwork::SetRewardedAdLocalExtraParameter(const std::string& id, const std::string& key,
                                                      const std::string& value) {
  SetBannerLocalExtraParameter(id, key, value);
}

std::map<std::string, std::string> LocalAdNetwork::ExtraParameters(const std::string& id) const {
  std::lock_guard lock(mutex_);
  auto it = extras_.find(id);
  return it == extras_.end() ? std::map<std::string, std::string>{} : it->second;
}

}  // namespace Tidekit::Desktop
