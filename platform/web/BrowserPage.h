#pragma once
// BrowserPage: what the game reads of the page it runs in: the query
// string, the browser's language, region and time zone (the facts a phone
// gives the SDK), the safe-area insets of the page (env(safe-area-inset-*),
// a notch or a home bar) and the canvas's size in CSS pixels with the
// device pixel ratio. Main thread.
#include <string>

namespace platform::web {

struct PageFacts {
  std::string language;  ///< "fr" of "fr-FR"; empty when the browser does not say
  std::string region;    ///< "FR"; empty when unknown
  std::string timeZone;  ///< "Europe/Paris"; empty when unknown
  /// Safe-area insets in CSS pixels.
  double insetTop = 0, insetRight = 0, insetBottom = 0, insetLeft = 0;
};

[[nodiscard]] std::string PageSearch();
/// `url` made absolute against the page's address ("/rc.json" on the
/// page's server); empty when it does not make an http or https URL (or
/// holds a control character).
[[nodiscard]] std::string AbsoluteUrl(const std::string& url);
[[nodiscard]] PageFacts ReadPageFacts();
/// Splits a BCP 47 tag ("pt-BR", "zh-Hant-TW", "en") into language and
/// region (upper-case; empty when the tag has none).
void SplitLanguageTag(const std::string& tag, std::string* language, std::string* region);

}  // namespace platform::web
