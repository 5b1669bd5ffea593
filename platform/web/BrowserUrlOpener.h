#pragma once
// BrowserUrlOpener: opening a link from the game in the browser, as a new
// tab (window.open, "noopener"). Only web pages (http, https) are opened;
// store (market:) and mail (mailto:) links are handed to the browser too,
// which passes them to whatever handles them; anything else (javascript:,
// data:, file:, a text with control characters) is refused.
#include <string>

#include "sdk/platform/IUrlOpener.h"

namespace platform::web {

class BrowserUrlOpener final : public Tidekit::Platform::IUrlOpener {
 public:
  bool OpenURL(const std::string& url) override;
  /// The lower-case scheme of `url` when it may be opened; empty otherwise.
  [[nodiscard]] static std::string AllowedScheme(const std::string& url);
};

}  // namespace platform::web
