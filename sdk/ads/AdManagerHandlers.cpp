// The ad manager's handlers of its mediation's reports: they finish the
// request in flight (each caller answered exactly once), schedule the next
// load, book impressions and revenue, and send the ad events. Reports come
// on the SDK's threads; work that touches state or game callbacks is
// deferred to the main thread, as each handler says.
#include <algorithm>
#include <charconv>
#include <tuple>

#include "engine/core/Log.h"
#include "sdk/ads/AdManager.h"
#include "sdk/analytics/AnalyticsBridge.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EventKey.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/records/UserDataManager.h"

namespace Tidekit::Ads {
namespace {

using Analytics::DefaultEventKeys;

// The float and double overloads stay separate so a value reaches NumberText in the type it was
// stored in. A float 0.1 widened to double first would be 0.10000000149 and could print those
// extra digits.
std::string Number(double v) { return Analytics::NumberText(v); }
std::string Number(float v) { return Analytics::NumberText(v); }

// Runs `fn` on the main thread in the next frame, unless the manager is gone.
template <class Fn>
void Deferred(const std::weak_ptr<char>& alive, Fn fn) {
  // The manager's life is tested when the action runs, not when it is queued, because the manager
  // may go away in the frame between. The action holds alive weakly, so queued work does not keep
  // the token itself alive.
  MainThreadActionContainer::AddActionOnUpdate([alive, fn = std::move(fn)]() mutable {
    if (!alive.expired()) fn();
  });
}

}  // namespace

// Needs adMediation_ to be set already, since it is dereferenced without a test. Each format's
// attach step below only connects events to handlers; no request state is touched here.
void AdManager::AttachHandlers() {
  AdMediation& m = *adMediation_;
  std::weak_ptr<char> alive = alive_;
  // The SDK may finish its start on one of its own threads, so the flags change inside a
  // main-thread action. The closing true lets that action run at once when the report already
  // comes on the main thread, where Deferred would wait for the next frame.
  m.OnInitedSdk.Add([this, alive](bool success) {
    MainThreadActionContainer::AddActionOnUpdate(
        [this, alive, success] {
          if (!alive.expired()) OnMediationInited(success);
        },
        true);
  });
  AttachBannerHandlers(m);
  AttachInterstitialHandlers(m);
  AttachRewardedHandlers(m);
  AttachAppOpenHandlers(m);
}

// Most of these lambdas call the handler directly on the reporting thread, and the handler itself
// decides what to defer. Expanded and collapsed have no handler: they are passed on to the
// manager's own event of the same name, without the ad unit id, from the main thread.
void AdManager::AttachBannerHandlers(AdMediation& m) {
  std::weak_ptr<char> alive = alive_;
  m.OnBannerLoaded.Add([this](const std::string& id) { OnBannerLoaded(id); });
  m.OnBannerClicked.Add([this](const std::string& id) { OnBannerClicked(id); });
  m.OnBannerExpanded.Add([this, alive](const std::string&) { Deferred(alive, [this] { OnBannerExpanded.Invoke(); }); });
  m.OnBannerCollapsed.Add(
      [this, alive](const std::string&) { Deferred(alive, [this] { OnBannerCollapsed.Invoke(); }); });
  m.OnBannerRevenuePaid.Add([this](const std::string& id, const AdRevenue& r) { OnBannerRevenuePaid(id, r); });
  m.OnBannerFailed.Add([this](const std::string& id, const std::string& e) { OnBannerFailed(id, e); });
}

void AdManager::AttachInterstitialHandlers(AdMediation& m) {
  m.OnInterstitialLoaded.Add([this](const std::string& id) { OnInterstitialLoaded(id); });
  m.OnInterstitialShown.Add([this](const std::string& id) { OnInterstitialShown(id); });
  m.OnInterstitialClicked.Add([this](const std::string& id) { OnInterstitialClicked(id); });
  m.OnInterstitialHidden.Add([this](const std::string& id) { OnInterstitialHidden(id); });
  m.OnInterstitialRevenuePaid.Add(
      [this](const std::string& id, const AdRevenue& r) { OnInterstitialRevenuePaid(id, r); });
  // This is the load failure, which only leads to another load. The failure to play, attached
  // next, is the one that ends the request in flight and answers its caller.
  m.OnInterstitialFalied.Add([this](const std::string& id, const std::string& e) { OnInterstitialFailed(id, e); });
  m.OnInterstitialFailedToPlay.Add(
      [this](const std::string& id, const std::string& e) { OnInterstitialFailedToPlay(id, e); });
}

void AdManager::AttachRewardedHandlers(AdMediation& m) {
  m.OnRewardedAdLoaded.Add([this](const std::string& id) { OnRewardedAdLoaded(id); });
  m.OnRewardedAdShown.Add([this](const std::string& id) { OnRewardedAdShown(id); });
  m.OnRewardedAdClicked.Add([this](const std::string& id) { OnRewardedAdClicked(id); });
  m.OnRewardedAdHidden.Add([this](const std::string& id) { OnRewardedAdHidden(id); });
  // The reward and the close are separate reports. This one only stores the reward; the caller
  // hears nothing until the close is handled in FinishRewardedShow.
  m.OnRewardedAdReceivedReward.Add(
      [this](const std::string& id, const AdReward& r) { OnRewardedAdReceivedReward(id, r); });
  m.OnRewardedAdRevenuePaid.Add([this](const std::string& id, const AdRevenue& r) { OnRewardedAdRevenuePaid(id, r); });
  m.OnRewardedAdFailed.Add([this](const std::string& id, const std::string& e) { OnRewardedAdFailed(id, e); });
  m.OnRewardedAdFailedToPlay.Add(
      [this](const std::string& id, const std::string& e) { OnRewardedAdFailedToPlay(id, e); });
}

void AdManager::AttachAppOpenHandlers(AdMediation& m) {
  m.OnAppOpenAdLoaded.Add([this](const std::string& id) { OnAppOpenAdLoaded(id); });
  m.OnAppOpenAdShown.Add([this](const std::string& id) { OnAppOpenAdShown(id); });
  m.OnAppOpenAdClicked.Add([this](const std::string& id) { OnAppOpenAdClicked(id); });
  m.OnAppOpenAdHidden.Add([this](const std::string& id) { OnAppOpenAdHidden(id); });
  m.OnAppOpenAdRevenuePaid.Add([this](const std::string& id, const AdRevenue& r) { OnAppOpenAdRevenuePaid(id, r); });
  m.OnAppOpenAdFailed.Add([this](const std::string& id, const std::string& e) { OnAppOpenAdFailed(id, e); });
  m.OnAppOpenAdFailedToPlay.Add(
      [this](const std::string& id, const std::string& e) { OnAppOpenAdFailedToPlay(id, e); });
}

// --- Shared steps ------------------------------------------------------------------

template <class Success>
std::string AdManager::KeyOf(const AdRequest<Success>& request) const {
  std::lock_guard lock(flightMutex_);
  return request.key;
}

// Tests and sets the clicked flag under one lock, so three clicks during one show send one event.
// The interstitial and rewarded close handlers clear the flag, which lets the next show count its
// own first click.
template <class Success>
void AdManager::SendFirstClick(AdRequest<Success>& request, const Analytics::EventKey<std::string>& event) {
  std::string key;
  {
    std::lock_guard lock(flightMutex_);
    if (request.clicked) return;
    request.clicked = true;
    key = request.key;
  }
  // Sent after the lock is released, using the copied key, so analytics code never runs while
  // flightMutex_ is held.
  AnalyticsBridge::Send(event, key);
}

// Shared by the three full-screen formats. TakeCallbacks yields the success and failure callbacks
// as a pair; only the failure half is kept, as a show that could not play has no success to
// report.
template <class Success>
void AdManager::FailPlay(AdRequest<Success>& request, void (AdManager::*load)()) {
  FailureCallback onFailure;
  {
    std::lock_guard lock(flightMutex_);
    onFailure = request.TakeCallbacks().second;
  }
  // The callback runs outside the lock because game code may call straight back into the manager,
  // for instance to ask for another ad, and a second lock of flightMutex_ on this thread would
  // hang or worse.
  SendFailure(onFailure, AdError::FailedToPlay);
  ReloadAfter(intervalToRerequest, load);
}

// The interval is read now, so a later change of the setting does not move a reload already
// scheduled. When the time is up, the load method only puts the load in the queue, so the SDK call
// can come later still. With the defaults that is at least 1 second after a close and 10 after a
// failed load.
void AdManager::ReloadAfter(const TimeSpanSetting& interval, void (AdManager::*load)()) {
  AfterRealtime(interval.TotalSeconds(), [this, load] { (this->*load)(); });
}

void AdManager::OnMediationInited(bool success) {
  isInitingAdMediation_ = false;
  isInitedAdMediation_ = true;
}

// --- Banner -----------------------------------------------------------------------

void AdManager::OnBannerLoaded(const std::string& id) {
  Log("OnBannerLoaded: " + id);
  Deferred(alive_, [this] {
    if (adMediation_) adMediation_->ShowBanner();
    SuccessCallback onSuccess;
    std::string key;
    {
      std::lock_guard lock(flightMutex_);
      onSuccess = banner_.TakeCallbacks().first;
      key = banner_.key;
    }
    AnalyticsBridge::Send(DefaultEventKeys::ShowBannerKey(), key);
    // The key was copied and the event sent before this call, so a callback that requests a banner
    // under another key cannot change what was reported.
    if (onSuccess) onSuccess();
  });
}

// A banner's caller waits for the load, so a failed load must answer it with FailedToLoad. In the
// other formats a load failure leaves the callbacks alone.
void AdManager::OnBannerFailed(const std::string& id, const std::string& error) {
  Log("OnBannerFailed: " + id + " error: " + error);
  Deferred(alive_, [this] {
    FailureCallback onFailure;
    {
      std::lock_guard lock(flightMutex_);
      onFailure = banner_.TakeCallbacks().second;
    }
    SendFailure(onFailure, AdError::FailedToLoad);
  });
}

void AdManager::OnBannerClicked(const std::string& id) {
  Log("OnBannerClicked: " + id);
  // Every banner click is sent, with no first-click filter, since a banner has no close that would
  // begin a new count. The key is read when the deferred action runs.
  Deferred(alive_, [this] { AnalyticsBridge::Send(DefaultEventKeys::ClickBannerKey(), KeyOf(banner_)); });
}

void AdManager::OnBannerRevenuePaid(const std::string& id, const AdRevenue& revenue) {
  Log("OnBannerRevenuePaid: " + id + ": " + Number(revenue.Revenue()) + " " + revenue.CurrencyCode());
  RevenueOnMainThread(revenue);
}

// --- Interstitial -----------------------------------------------------------------

void AdManager::OnInterstitialLoaded(const std::string& id) { Log("OnInterstitialLoaded: " + id); }
void AdManager::OnInterstitialShown(const std::string& id) { Log("OnInterstitialShown: " + id); }

void AdManager::OnInterstitialClicked(const std::string& id) {
  Log("OnInterstitialClicked: " + id);
  Deferred(alive_, [this] { SendFirstClick(interstitial_, DefaultEventKeys::ClickInterstitialAdKey()); });
}

void AdManager::OnInterstitialFailed(const std::string& id, const std::string& error) {
  Log("OnInterstitialFailed: " + id + " error: " + error);
  // The error text is captured by copy, because the reference passed in need not outlive the SDK's
  // report while the action waits for the next frame.
  Deferred(alive_, [this, error] {
    AnalyticsBridge::Send(DefaultEventKeys::FailToLoadInterstitialAdKey(), error);
    ReloadAfter(intervalToRerequestForFailed, &AdManager::LoadInterstitial);
  });
}

void AdManager::OnInterstitialFailedToPlay(const std::string& id, const std::string& error) {
  Log("OnInterstitialFailedToPlay: " + id + " error: " + error);
  Deferred(alive_, [this, error] {
    AnalyticsBridge::Send(DefaultEventKeys::FailToPlayInterstitialAdKey(), error);
    // The analytics event carries the SDK's own error text, while the caller gets only the code
    // FailedToPlay.
    FailPlay(interstitial_, &AdManager::LoadInterstitial);
  });
}

void AdManager::OnInterstitialHidden(const std::string& id) {
  Log("OnInterstitialHidden: " + id);
  Deferred(alive_, [this] {
    // Done before the success callback, so game code that asks for another interstitial from that
    // callback is checked against this close and not the one before.
    RecordInterstitialClose();
    SuccessCallback onSuccess;
    std::string key;
    {
      std::lock_guard lock(flightMutex_);
      // Key, callback and click flag are taken in one locked step, so they belong to the same
      // request even if a new one is accepted right after.
      key = interstitial_.key;
      onSuccess = interstitial_.TakeCallbacks().first;
      interstitial_.clicked = false;
    }
    AnalyticsBridge::Send(DefaultEventKeys::EndInterstitialAdKey(), key);
    if (onSuccess) onSuccess();
    ReloadAfter(intervalToRerequest, &AdManager::LoadInterstitial);
  });
}

// The close's place in the show conditions: when, and after how many games.
void AdManager::RecordInterstitialClose() {
  // At the first close there is no earlier one to measure from; without this test the interval
  // would be counted from the minimum date. The interval must also be read before the time is
  // overwritten below, or it would come out near zero.
  if (datetimeOnLastInterstitial_ != kNever) {
    const double seconds = GetTimeSpanFromLastInterstitial();
    Log("Interstitial interval end-end: " + Number(seconds));
    AnalyticsBridge::Send(DefaultEventKeys::IntervalBetweenEndOfInterstitialKey(), seconds);
  }
  datetimeOnLastInterstitial_ = Now();
  totalGamesOnLastInterstitial_ = User::UserDataManager::Instance().GetTotalGames();
}

void AdManager::OnInterstitialRevenuePaid(const std::string& id, const AdRevenue& revenue) {
  Log("OnInterstitialRevenuePaid: " + id + ": " + Number(revenue.Revenue()) + " " + revenue.CurrencyCode());
  RevenueOnMainThread(revenue);
}

// --- Rewarded ---------------------------------------------------------------------

void AdManager::OnRewardedAdLoaded(const std::string& id) { Log("OnRewardedAdLoaded: " + id); }

// Sent directly from the reporting thread rather than deferred. The key is read under the lock by
// KeyOf, which is what makes reading it here possible.
void AdManager::OnRewardedAdShown(const std::string& id) {
  Log("OnRewardedAdShown: " + id);
  AnalyticsBridge::Send(DefaultEventKeys::StartRewardAdKey(), KeyOf(rewarded_));
}

void AdManager::OnRewardedAdClicked(const std::string& id) {
  Log("OnRewardedAdClicked: " + id);
  Deferred(alive_, [this] { SendFirstClick(rewarded_, DefaultEventKeys::ClickRewardAdKey()); });
}

void AdManager::OnRewardedAdReceivedReward(const std::string& id, const AdReward& reward) {
  Log("OnRewardedAdReceivedReward: " + id + " label:" + reward.Label + " amount:" + Number(reward.Amount));
  // Stored at once instead of in the next frame. The close is deferred, so a reward reported just
  // before it, or even just after it but ahead of the next frame, is still found by
  // FinishRewardedShow.
  std::lock_guard lock(flightMutex_);
  rewarded_.reward = reward;
}

void AdManager::OnRewardedAdFailed(const std::string& id, const std::string& error) {
  Log("OnRewardedAdFailed: " + id + " error: " + error);
  Deferred(alive_, [this, error] {
    AnalyticsBridge::Send(DefaultEventKeys::FailToLoadRewardAdKey(), error);
    ReloadAfter(intervalToRerequestForFailed, &AdManager::LoadRewardedAd);
  });
}

void AdManager::OnRewardedAdFailedToPlay(const std::string& id, const std::string& error) {
  Log("OnRewardedAdFailedToPlay: " + id + " error: " + error);
  Deferred(alive_, [this, error] {
    AnalyticsBridge::Send(DefaultEventKeys::FailToPlayRewardAdKey(), error);
    FailPlay(rewarded_, &AdManager::LoadRewardedAd);
  });
}

void AdManager::OnRewardedAdHidden(const std::string& id) {
  Log("OnRewardedAdHidden: " + id);
  Deferred(alive_, [this] { FinishRewardedShow(); });
}

// The close answers the caller: the reward when one was granted during the
// show, else SkippedByUser. Only a request with a success callback moves
// the time of the last rewarded success.
void AdManager::FinishRewardedShow() {
  RewardCallback onSuccess;
  FailureCallback onFailure;
  std::optional<AdReward> reward;
  std::string key;
  {
    std::lock_guard lock(flightMutex_);
    std::tie(onSuccess, onFailure) = rewarded_.TakeCallbacks();
    // Empties the stored reward while taking it. If it stayed, the next video would count as
    // watched even when the user closed it early.
    reward = std::exchange(rewarded_.reward, std::nullopt);
    key = rewarded_.key;
    rewarded_.clicked = false;
  }
  const bool watchedAll = reward.has_value();
  if (watchedAll) {
    if (onSuccess) {
      // Set before the callback, so conditions checked from inside it already see this success.
      datetimeOnLastRewardSuccess_ = Now();
      onSuccess(*reward);
    }
  } else {
    SendFailure(onFailure, AdError::SkippedByUser);
  }
  // Sent whether or not a callback was given; the flag tells a granted reward from a skipped
  // video.
  AnalyticsBridge::Send(DefaultEventKeys::EndRewardAdKey(), key, watchedAll);
  ReloadAfter(intervalToRerequest, &AdManager::LoadRewardedAd);
}

void AdManager::OnRewardedAdRevenuePaid(const std::string& id, const AdRevenue& revenue) {
  Log("OnRewardedAdRevenuePaid: " + id + ": " + Number(revenue.Revenue()) + " " + revenue.CurrencyCode());
  RevenueOnMainThread(revenue);
}

// --- App-open ---------------------------------------------------------------------

void AdManager::OnAppOpenAdLoaded(const std::string& id) { Log("OnAppOpenAdLoaded: " + id); }
// Only logged: the app-open start event is sent from BookImpression, when the impression's revenue
// is reported.
void AdManager::OnAppOpenAdShown(const std::string& id) { Log("OnAppOpenAdShown: " + id); }
void AdManager::OnAppOpenAdClicked(const std::string& id) { Log("OnAppOpenAdClicked: " + id); }

void AdManager::OnAppOpenAdFailed(const std::string& id, const std::string& error) {
  Log("OnAppOpenAdFailed: " + id + " error: " + error);
  Deferred(alive_, [this] { ReloadAfter(intervalToRerequestForFailed, &AdManager::LoadAppOpenAd); });
}

void AdManager::OnAppOpenAdFailedToPlay(const std::string& id, const std::string& error) {
  Log("OnAppOpenAdFailedToPlay: " + id + " error: " + error);
  Deferred(alive_, [this] { FailPlay(appOpen_, &AdManager::LoadAppOpenAd); });
}

void AdManager::OnAppOpenAdHidden(const std::string& id) {
  Log("OnAppOpenAdHidden: " + id);
  // The click flag is not reset here because app-open clicks are only logged and never set it. The
  // key is copied before the callback, so the end event names the ad that closed even if the
  // callback starts another request.
  Deferred(alive_, [this] {
    SuccessCallback onSuccess;
    std::string key;
    {
      std::lock_guard lock(flightMutex_);
      onSuccess = appOpen_.TakeCallbacks().first;
      key = appOpen_.key;
    }
    if (onSuccess) onSuccess();
    AnalyticsBridge::Send(DefaultEventKeys::EndAppOpenAdKey(), key);
    ReloadAfter(intervalToRerequest, &AdManager::LoadAppOpenAd);
  });
}

void AdManager::OnAppOpenAdRevenuePaid(const std::string& id, const AdRevenue& revenue) {
  Log("OnAppOpenAdRevenuePaid: " + Number(revenue.Revenue()) + " " + revenue.CurrencyCode());
  RevenueOnMainThread(revenue);
}

// --- Booking ---------------------------------------------------------------------

// A paid impression reaches analytics at once, on the thread that reports
// it (so it is neither a frame late nor lost when the app ends first); the
// booking into AdData, which the store keeps, is the main thread's: at once
// when the report already comes there.
void AdManager::RevenueOnMainThread(const AdRevenue& revenue) {
  // The bridge can be absent, and then the event is skipped while the booking below still goes
  // ahead.
  if (auto bridge = AnalyticsBridge::Get()) bridge->SendAdRevenueEvent(revenue);
  std::weak_ptr<char> alive = alive_;
  MainThreadActionContainer::AddActionOnUpdate(
      [this, alive, revenue] {
        // The weak token matters even here: off the main thread the action waits its turn, and the
        // manager can be gone by then. The revenue is captured by copy for the same reason.
        if (alive.expired()) return;
        BookImpression(revenue);
      },
      true);
}

// Main thread only, as it changes data_ and calls listeners. The counters are saved before
// OnAdImpressed runs, so whatever a listener does, this impression is already handed to the store.
// Banners stop after the listeners; the full-screen formats go on to send their own events.
void AdManager::BookImpression(const AdRevenue& revenue) {
  const int total = data_.AddImpression(revenue);
  SaveData();
  OnAdImpressed.Invoke(revenue.AdType(), total);
  switch (revenue.AdType()) {
    case AdType::Banner: return;
    case AdType::Interstitial:
      // An exact match, not a range: with the default thresholds a total of 3 sends the milestone,
      // 4 sends none and 5 sends the next. Above 70 no more are sent unless the setting lists
      // higher numbers.
      if (std::find(thresholdsForInterstitialImpressionEvent.begin(), thresholdsForInterstitialImpressionEvent.end(),
                    total) != thresholdsForInterstitialImpressionEvent.end())
        AnalyticsBridge::SendUniqueNamed(
            DefaultEventKeys::FormatMilestone(DefaultEventKeys::EventName::InterstitialImpressionFormat, total));
      SendImpressionScore();
      AnalyticsBridge::Send(DefaultEventKeys::CountInterstitialAdKey(), total);
      return;
    case AdType::Rewarded:
      SendImpressionScore();
      AnalyticsBridge::Send(DefaultEventKeys::CountRewardAdKey(), total);
      return;
    case AdType::AppOpen: {
      SendImpressionScore();
      // The key is read at booking time, so it is that of the app-open request held at that
      // moment.
      AnalyticsBridge::Send(DefaultEventKeys::StartAppOpenAdKey(), KeyOf(appOpen_));
      return;
    }
  }
}

// Equality makes this fire when a booking finds the full-screen total at exactly 5; at 6 it stays
// silent. It must run after AddImpression, or the fifth impression would be seen as the fourth.
// Banner bookings never get here.
void AdManager::SendImpressionScore() {
  if (data_.GetTotalImpressionsOfFullScreenAds() == 5) AnalyticsBridge::Send(DefaultEventKeys::AdImpression5TimesKey());
}

}  // namespace Tidekit::Ads
