/*
 * Forwards a request for the advertising identifier to the platform's tracking service and brings
 * the answer back through the main-thread queue, while the plugin entry answers through the
 * singleton instance.
 */
#include "sdk/ads/AdvertisingIdentifierObject.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/platform/AdSdkRegistry.h"
#include "sdk/platform/ITrackingStatus.h"

namespace Tidekit::Ads {

void AdvertisingIdentifierObject::Start() { gameObject().set_name(std::string(ObjectName)); }

void AdvertisingIdentifierObject::GetAdvertisingIdentifier(std::function<void(const std::string&)> onGotId) {
  auto status = Platform::AdSdkRegistry::TrackingStatus();
  if (!status) {
    // With no tracking service the callback runs at once, inside this call, with an empty id.
    if (onGotId) onGotId("");
    return;
  }
  status->RequestAdvertisingIdentifier([onGotId = std::move(onGotId)](const std::string& id, bool, const std::string&) {
    // The queued action copies the callback and the id, since the id is only a reference within
    // the platform's answer.
    MainThreadActionContainer::AddActionOnUpdate(
        [onGotId, id] {
          if (onGotId) onGotId(id);
        },
        true);
  });
}

void AdvertisingIdentifierObject::OnRecievePluginCallback(const std::string& message) {
  engine::Log::Info("AdIdObject.OnRecievePluginCallback: " + message);
  if (onGotId_) onGotId_(message);
}

void AdvertisingIdentifierObject::_GetAdvertisingIdentifier(const std::string&, const std::string&) {
  // Both arguments are ignored, and without a live instance nothing is answered.
  if (auto* self = Instance()) self->OnRecievePluginCallback("");
}

}  // namespace Tidekit::Ads
