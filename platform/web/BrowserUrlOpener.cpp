/*
 * Checks a link's scheme against a short list and, when it passes, has the browser open it in a
 * new window or tab. OpenURL relies on AllowedScheme alone for that decision, and logs both
 * outcomes.
 */
#include "platform/web/BrowserUrlOpener.h"

#include <emscripten.h>

#include <cctype>

#include "engine/core/Log.h"

namespace platform::web {

std::string BrowserUrlOpener::AllowedScheme(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  // Web links need "://" right after the scheme, so "https:page" is refused, while "mailto:" takes
  // none.
  if (scheme == "http" || scheme == "https") return url.compare(colon, 3, "://") == 0 ? scheme : std::string();
  if (scheme == "market" || scheme == "mailto") return scheme;
  return {};
}

bool BrowserUrlOpener::OpenURL(const std::string& url) {
  if (AllowedScheme(url).empty()) {
    engine::Log::Warning(
        "web: refused to open "
        " + url + "
        "");
    return false;
  }
  engine::Log::Info("web: opening " + url);
  // Calls come on the main thread (IUrlOpener), where the page's window is.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  // True means the link was handed to the browser; the result of window.open is not looked at.
  return true;
}

}  // namespace platform::web
