#pragma once
// The desktop's consent services: the User Messaging Platform stand-in with
// its in-game consent form. InstallLocalConsentServices plugs it into the
// SDK and settles it before each frame (with FrameSettle::Poll it never
// waits for the platform's thread); the returned object unplugs it when it
// goes (before the engine).
#include <memory>

#include "platform/desktop/services/FrameSettle.h"
#include "platform/desktop/services/UmpLocal.h"

namespace engine {
class Engine;
}

namespace Tidekit::Desktop {

class LocalConsentServices {
 public:
  LocalConsentServices(engine::Engine& engine, UmpLocalSettings settings, FrameSettle settle = FrameSettle::Wait);
  ~LocalConsentServices();
  LocalConsentServices(const LocalConsentServices&) = delete;
  LocalConsentServices& operator=(const LocalConsentServices&) = delete;

  [[nodiscard]] UmpLocal& ump() { return *ump_; }

 private:
  engine::Engine& engine_;
  std::shared_ptr<UmpLocal> ump_;
  int frameHook_ = 0;
};

[[nodiscard]] std::unique_ptr<LocalConsentServices> InstallLocalConsentServices(engine::Engine& engine,
                                                                                UmpLocalSettings settings = {},
                                                                                FrameSettle settle = FrameSettle::Wait);

}  // namespace Tidekit::Desktop
