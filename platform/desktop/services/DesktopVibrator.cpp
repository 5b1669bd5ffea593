#include "platform/desktop/services/DesktopVibrator.h"

#include "sdk/platform/ServiceSlot.h"

namespace platform {

std::shared_ptr<DesktopVibrator> DesktopVibrator::Install() {
  auto vibrator = std::make_shared<DesktopVibrator>();
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IVibrator>::Install(vibrator);
  return vibrator;
}

}  // namespace platform
