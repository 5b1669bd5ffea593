/*
 * Ties the consent platform's life to a slot and a frame hook. Construction installs it and then
 * ticks it each frame; destruction undoes this in an order that keeps the hook's raw pointer
 * valid.
 */
#include "platform/desktop/services/ConsentServices.h"

#include "engine/core/Engine.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit::Desktop {

using Slot = Tidekit::Platform::ServiceSlot<Tidekit::Platform::IUserMessagingPlatform>;

LocalConsentServices::LocalConsentServices(engine::Engine& engine, UmpLocalSettings settings, FrameSettle settle)
    : engine_(engine), ump_(std::make_shared<UmpLocal>(engine, std::move(settings))) {
  Slot::Install(ump_);
  frameHook_ = engine.AddFrameHook(engine::FramePhase::AfterInput, [u = ump_.get(), settle] {
    // Settling first lets this frame's Tick see what the platform has just finished.
    if (settle == FrameSettle::Wait) u->Settle();
    u->Tick();
  });
}

LocalConsentServices::~LocalConsentServices() {
  // The hook goes first because it holds a bare pointer to ump_. The slot is cleared only if it
  // still holds this instance, so a replacement installed since then stays.
  engine_.RemoveFrameHook(frameHook_);
  if (Slot::Get() == ump_) Slot::Clear();
  ump_->Settle();
}

std::unique_ptr<LocalConsentServices> InstallLocalConsentServices(engine::Engine& engine, UmpLocalSettings settings,
                                                                  FrameSettle settle) {
  return std::make_unique<LocalConsentServices>(engine, std::move(settings), settle);
}

}  // namespace Tidekit::Desktop
