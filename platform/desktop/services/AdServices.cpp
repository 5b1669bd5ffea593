/*
 * Creates the ad services around one shared LocalAdNetwork, registers them with AdSdkRegistry, and
 * drives the network from a hook that runs after input in each frame. Destroying the object undoes
 * this in a fixed order.
 */
#include "platform/desktop/services/AdServices.h"

#include <thread>

#include "engine/core/Engine.h"
#include "platform/desktop/services/AppOpenAdLocal.h"
#include "platform/desktop/services/HeaderBiddingLocal.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/ITrackingStatus.h"

namespace Tidekit::Desktop {
namespace {

// An Android phone: no tracking authorisation, a zeroed advertising id
// (the user has no id to give on a desktop), answered on its own thread.
class AndroidTrackingStatus final : public Tidekit::Platform::ITrackingStatus {
 public:
  // Keeps a plain reference, so the network must outlive it.
  explicit AndroidTrackingStatus(LocalAdNetwork& network) : network_(network) {}
  [[nodiscard]] std::string GetTrackingAuthorizationStatus() const override { return "Undefined"; }
  void RequestAdvertisingIdentifier(OnAdvertisingId done) override {
    network_.Post(0.05, [this, done] {
      if (done) network_.Deliver([done] { done("00000000-0000-0000-0000-000000000000", false, ""); });
    });
  }

 private:
  LocalAdNetwork& network_;
};

}  // namespace

// network_ is declared before appOpen_ and bidding_, so it exists when they are built from it;
// keep that order.
LocalAdServices::LocalAdServices(engine::Engine& engine, LocalAdNetworkSettings settings, FrameSettle settle)
    : engine_(engine),
      network_(std::make_shared<LocalAdNetwork>(engine.clock(), std::move(settings))),
      appOpen_(std::make_shared<AppOpenAdLocal>(*network_)),
      bidding_(std::make_shared<HeaderBiddingLocal>(*network_)) {
  using Tidekit::Platform::AdSdkRegistry;
  AdSdkRegistry::SetMaxSdk(network_);
  AdSdkRegistry::SetAppOpenAdSdk(appOpen_);
  AdSdkRegistry::SetHeaderBiddingSdk(bidding_);
  AdSdkRegistry::SetTrackingStatus(std::make_shared<AndroidTrackingStatus>(*network_));
  // The raw pointer is good only while network_ lives, which is why the destructor removes this
  // hook.
  frameHook_ = engine.AddFrameHook(engine::FramePhase::AfterInput, [n = network_.get(), settle] {
    if (settle == FrameSettle::Wait)
      n->Settle();
    else
      n->Poll();
  });
}

LocalAdServices::~LocalAdServices() {
  // The hook goes first so no frame drives the network any more, then the registry lets go of the
  // services, and last the network settles what is still under way.
  engine_.RemoveFrameHook(frameHook_);
  Tidekit::Platform::AdSdkRegistry::Clear();
  network_->Settle();
}

void LocalAdServices::CloseAnyAd() {
  // The network's own ad is closed only when there was no app-open ad to close.
  if (!appOpen_->CloseAppOpenAd()) network_->CloseAd();
}

std::unique_ptr<LocalAdServices> InstallLocalAdServices(engine::Engine& engine, LocalAdNetworkSettings settings,
                                                        FrameSettle settle) {
  return std::make_unique<LocalAdServices>(engine, std::move(settings), settle);
}

}  // namespace Tidekit::Desktop
