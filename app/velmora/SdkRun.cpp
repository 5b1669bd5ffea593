/*
 * Start-up runs only when asked for, but the process-wide statics are reset on every destruction.
 */
#include "SdkRun.h"

#include "sdk/core/ProcessStatics.h"
#include "sdk/runtime/RuntimeInitializer.h"

namespace velmora_app {

SdkRun::SdkRun(bool start) {
  if (start) Tidekit::RuntimeInitializer::InitializeBeforeSceneLoad();
}

SdkRun::~SdkRun() { Tidekit::ProcessStatics::ResetAll(); }

}  // namespace velmora_app
