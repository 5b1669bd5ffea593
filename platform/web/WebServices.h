#pragma once
// WebServices: the outside services of a run in the browser, plugged into
// the SDK before its start-up. They are the desktop's stand-ins (the local
// ad network, header bidding and app-open ads, the consent platform, the
// analytics and attribution services, notifications, push messaging, the
// vibrator, video playback), which need neither a window nor a process of
// their own, with the browser's own where it has the thing: HTTP through
// fetch (remote configuration, cross-promotion impressions), links opened
// in a new tab, and the phone's facts (language, region, time zone, safe
// area) from the page. WebServices owns them for the run and unplugs them
// when it goes (before the engine).
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Screen.h"

namespace engine {
class Engine;
}

namespace platform::web {

struct WebServiceOptions {
  std::string language, region, timeZone;
  /// The safe area in the game's screen pixels; unset: the whole screen.
  std::optional<engine::Rect> safeArea;
  /// Remote configuration from here instead of the settings file's URL.
  std::string remoteConfigUrl;
};

class WebServices {
 public:
  WebServices(engine::Engine& engine, const WebServiceOptions& options);
  ~WebServices();
  WebServices(const WebServices&) = delete;
  WebServices& operator=(const WebServices&) = delete;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

}  // namespace platform::web
