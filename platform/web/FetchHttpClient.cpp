/*
 * Fetches a URL and waits for the answer on the calling worker thread, then copies status and body
 * into an HttpResponse. Refusals and failures come back as a text in `error` with the function
 * returning early or skipping the body, so callers look at transportOk before the status.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cctype>
#include <cstring>

namespace platform::web {
namespace {

bool FetchableUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return true;
  // A path on the page's own server.
  return !url.empty() && url[0] == '/' && (url.size() < 2 || url[1] != '/');
}

}  // namespace

Tidekit::Platform::HttpResponse FetchHttpClient::Get(const std::string& url, double timeoutSeconds) {
  Tidekit::Platform::HttpResponse response;
  if (!FetchableUrl(url)) {
    response.error = "only http and https URLs are fetched";
    return response;
  }
  if (emscripten_is_main_browser_thread()) {
    response.error = "a blocking fetch on the page's main thread is refused";
    return response;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // REPLACE asks for a fresh download instead of a copy kept in IndexedDB.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  // Seconds become whole milliseconds, 2.5 giving 2500; zero or a negative value sets no time
  // limit.
  attr.timeoutMSecs = timeoutSeconds > 0 ? static_cast<unsigned long>(timeoutSeconds * 1000.0) : 0;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    response.error = "the fetch could not start";
    return response;
  }
  if (fetch->status == 0) {
    response.error = "no response (network error or time-out)";
  } else if (fetch->numBytes > maxBodyBytes_) {
    response.error = "the body is larger than " + std::to_string(maxBodyBytes_) + " bytes";
  } else {
    // An answer such as 404 still counts as transport success; the caller judges the status.
    response.transportOk = true;
    response.status = fetch->status;
    // The data is not NUL-terminated: numBytes says how much there is.
    if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
  // Closing frees the downloaded data, so the body has to be copied out before this.
  emscripten_fetch_close(fetch);
  return response;
}

}  // namespace platform::web
