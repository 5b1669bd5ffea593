/*
 * Plays the life of an app-open ad through tasks posted to the local ad network. Load decides
 * whether the request fills and hands out an Ad; Show then schedules the opened, paid and, if set,
 * closing steps. The owner keeps only a weak reference to the ad shown last, through which
 * CloseAppOpenAd reaches it.
 */
#include "platform/desktop/services/AppOpenAdLocal.h"

#include "platform/desktop/services/LocalAdNetwork.h"

namespace Tidekit::Desktop {

class AppOpenAdLocal::Ad final : public Tidekit::Platform::IAppOpenAd, public std::enable_shared_from_this<Ad> {
 public:
  Ad(std::weak_ptr<AppOpenAdLocal> owner, LocalAdNetwork& network, std::string unit)
      : owner_(std::move(owner)), network_(network), unit_(std::move(unit)) {}

  void SetCallbacks(Tidekit::Platform::AppOpenAdCallbacks callbacks) override {
    std::lock_guard lock(mutex_);
    callbacks_ = std::move(callbacks);
  }
  void Show() override {
    network_.Record("ShowAppOpenAd", unit_);
    // Each task below holds this reference, so the ad lives until they have run even if the caller
    // drops it.
    auto self = shared_from_this();
    if (auto owner = owner_.lock()) {
      std::lock_guard lock(owner->mutex_);
      owner->showing_ = self;
    }
    network_.Post(0, [self] {
      auto cb = self->Callbacks();
      if (cb.onOpened) self->network_.Deliver(cb.onOpened);
    });
    // Closing does not cancel this task, so with a long revenue delay onPaid can come after
    // onClosed.
    network_.Post(network_.settings().revenueDelaySeconds, [self] {
      auto cb = self->Callbacks();
      // Micros are millionths of the currency unit: a revenue of 0.5 is reported as 500000.
      const auto micros = static_cast<int64_t>(self->network_.settings().interstitialRevenue * 1e6);
      if (cb.onPaid) self->network_.Deliver([cb, micros] { cb.onPaid(micros, "USD", "PRECISE"); });
    });
    // A negative setting turns automatic closing off; 0 closes without a delay.
    if (network_.settings().autoCloseSeconds >= 0)
      network_.Post(network_.settings().autoCloseSeconds, [self] { self->Close(); });
  }
  void Destroy() override {}
  [[nodiscard]] std::string AdSourceName() const override { return network_.settings().networkName; }
  [[nodiscard]] std::string AdSourceInstanceName() const override { return unit_ + "-instance"; }

  void Close() {
    // The player and the automatic close may both get here; the exchange lets just the first
    // through, so onClosed is delivered at most once.
    if (closed_.exchange(true)) return;
    network_.Record("CloseAppOpenAd", unit_);
    auto self = shared_from_this();
    network_.Post(0, [self] {
      auto cb = self->Callbacks();
      if (cb.onClosed) self->network_.Deliver(cb.onClosed);
    });
  }

 private:
  Tidekit::Platform::AppOpenAdCallbacks Callbacks() {
    std::lock_guard lock(mutex_);
    return callbacks_;  // a copy: a callback may replace them
  }
  std::weak_ptr<AppOpenAdLocal> owner_;
  LocalAdNetwork& network_;
  const std::string unit_;
  std::mutex mutex_;
  Tidekit::Platform::AppOpenAdCallbacks callbacks_;
  std::atomic<bool> closed_{false};
};

void AppOpenAdLocal::Load(const std::string& adUnitId, LoadDone done) {
  network_.Record("LoadAppOpenAd", adUnitId);
  std::weak_ptr<AppOpenAdLocal> weak = weak_from_this();
  network_.Post(network_.settings().loadDelaySeconds, [this, weak, adUnitId, done] {
    // If the service has gone by the time the delay is over, `done` is not called at all. The lock
    // also keeps `this` valid for the rest of the task.
    auto self = weak.lock();
    if (!self || !done) return;
    // Forced failures are tested first and use up no draw. Otherwise a fill rate of 0.8 fills on a
    // draw of 0.5 and not on 0.9.
    const bool fills = network_.hooks().failNextLoads.load() <= 0 && network_.Draw() < network_.settings().fillRate;
    if (!fills) {
      // Only a forced failure counts down; a miss by the fill rate leaves the counter at 0.
      if (network_.hooks().failNextLoads.load() > 0) --network_.hooks().failNextLoads;
      network_.Deliver([done] { done(nullptr, std::string("NO_FILL")); });
      return;
    }
    auto ad = std::make_shared<Ad>(weak, network_, adUnitId);
    network_.Deliver([done, ad] { done(ad, std::nullopt); });
  });
}

bool AppOpenAdLocal::CloseAppOpenAd() {
  std::shared_ptr<Ad> ad;
  {
    std::lock_guard lock(mutex_);
    ad = showing_.lock();
    showing_.reset();
  }
  if (!ad) return false;
  // Called after mutex_ is released, so the ad's closing work never runs under the owner's lock.
  ad->Close();
  return true;
}

bool AppOpenAdLocal::IsShowing() const {
  std::lock_guard lock(mutex_);
  return !showing_.expired();
}

}  // namespace Tidekit::Desktop
