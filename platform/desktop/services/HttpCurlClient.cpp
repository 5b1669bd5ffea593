/*
 * Fetches one URL per call with a fresh curl handle, so calls share only the size limit and the
 * one-time global setup. Get sets the options, lets curl feed the body piece by piece to Append,
 * and turns the outcome into either a status and body or an error text.
 */
#include "platform/desktop/services/HttpCurlClient.h"

#include <curl/curl.h>

#include <mutex>

namespace Tidekit::Desktop {

namespace {

struct Body {
  std::string text;
  size_t limit;
  bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  // A body of exactly limit bytes still fits; one byte more ends the transfer.
  if (body->text.size() + n > body->limit) {
    body->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, n);
  return n;
}

void GlobalInit() {
  static std::once_flag once;
  // curl's global setup is not thread-safe in every build, so clients made at the same moment must
  // not both run it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpCurlClient::HttpCurlClient(size_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) { GlobalInit(); }

Platform::HttpResponse HttpCurlClient::Get(const std::string& url, double timeoutSeconds) {
  Platform::HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot start an HTTP request";
    return response;
  }
  Body body{{}, maxBodyBytes_};
  // 1.5 s becomes 1500 ms; zero or a negative timeout means 30 s.
  const long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000) : 30000;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Without this curl may use signals for timeouts, which does not go with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode rc = curl_easy_perform(curl);
  // Only the transfer is judged here: a 404 also sets transportOk, with its code in status.
  if (rc == CURLE_OK) {
    response.transportOk = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(body.text);
  } else if (body.tooLarge) {
    // Told apart because curl itself would report only a write error.
    response.error = "the response is larger than " + std::to_string(maxBodyBytes_) + " bytes";
  } else {
    response.error = curl_easy_strerror(rc);
  }
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace Tidekit::Desktop
