/*
 * Asks the page for its facts through small JavaScript functions and hands them to C++ as strings
 * and numbers. Text crosses over as a heap copy that TakeJsString takes over and frees. The
 * JavaScript side catches exceptions and answers with an empty text or 0, so a browser without
 * some API leaves a fact unknown and the start goes on. ReadPageFacts gathers these answers into
 * one PageFacts.
 */
#include "platform/web/BrowserPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::web {
namespace {

// Takes ownership of `text`, which must come from malloc as stringToNewUTF8 gives it; the caller
// must not use it afterwards. Null gives an empty string.
std::string TakeJsString(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

// clang-format off
EM_JS(char*, velmora_page_text, (int which), {
  var value = "";
  try {
    if (which === 0) value = location.search || "";
    if (which === 1) value = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    if (which === 2) value = Intl.DateTimeFormat().resolvedOptions().timeZone || "";
    if (which === 3) {
      var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
      // maximize() fills in the likely subtags, so a bare "en" gives "US".
      if (tag && typeof Intl.Locale === "function") value = new Intl.Locale(tag).maximize().region || "";
    }
  } catch (e) { value = ""; }
  return stringToNewUTF8(value);
});

// The insets come from a hidden probe whose padding is the page's
// env(safe-area-inset-*).
EM_JS(double, velmora_page_inset, (int side), {
  try {
    var names = ["top", "right", "bottom", "left"];
    var probe = document.getElementById("velmora-safe-area-probe");
    // The probe stays in the page, so later calls find it by its id and only read its computed
    // padding.
    if (!probe) {
      probe = document.createElement("div");
      probe.id = "velmora-safe-area-probe";
      probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
      document.body.appendChild(probe);
    }
    return parseFloat(getComputedStyle(probe)["padding-" + names[side]]) || 0;
  } catch (e) { return 0; }
});
EM_JS(char*, velmora_page_absolute_url, (const char* url), {
  var value = "";
  try {
    // Resolving comes before the protocol check, so "/rc.json" takes the page's own scheme and
    // passes, while a "data:" text gives an empty result. A text that cannot be parsed throws and
    // ends up empty too.
    var parsed = new URL(UTF8ToString(url), location.href);
    if (parsed.protocol === "http:" || parsed.protocol === "https:") value = parsed.href;
  } catch (e) { value = ""; }
  return stringToNewUTF8(value);
});
// clang-format on

}  // namespace

std::string PageSearch() { return TakeJsString(velmora_page_text(0)); }

std::string AbsoluteUrl(const std::string& url) {
  // Control characters make no address (a NUL would also cut the text short
  // on its way to the page, leaving the page's own address).
  if (url.empty() || std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return {};
  return TakeJsString(velmora_page_absolute_url(url.c_str()));
}

// The first part is the language; the first later part of exactly two letters is the region.
// "zh-Hant-TW" gives "zh", skips "Hant" for its length and stops at "TW"; "es-419" has no such
// part, so its region stays empty.
void SplitLanguageTag(const std::string& tag, std::string* language, std::string* region) {
  language->clear();
  region->clear();
  size_t start = 0;
  int index = 0;
  while (start <= tag.size()) {
    size_t end = tag.find_first_of("-_", start);
    if (end == std::string::npos) end = tag.size();
    const std::string part = tag.substr(start, end - start);
    if (index == 0) {
      for (char c : part) *language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
               std::isalpha(static_cast<unsigned char>(part[1]))) {
      for (char c : part) *region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return;
    }
    ++index;
    start = end + 1;
  }
}

PageFacts ReadPageFacts() {
  PageFacts facts;
  SplitLanguageTag(TakeJsString(velmora_page_text(1)), &facts.language, &facts.region);
  // The browser's likely region is only a fallback: "pt-BR" keeps its own BR.
  if (facts.region.empty()) facts.region = TakeJsString(velmora_page_text(3));
  facts.timeZone = TakeJsString(velmora_page_text(2));
  facts.insetTop = velmora_page_inset(0);
  facts.insetRight = velmora_page_inset(1);
  facts.insetBottom = velmora_page_inset(2);
  facts.insetLeft = velmora_page_inset(3);
  return facts;
}

}  // namespace platform::web
