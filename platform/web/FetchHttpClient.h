#pragma once
// FetchHttpClient: HTTP GET in the browser through emscripten_fetch (the
// page's fetch). Blocking like every IHttpClient, so it is called from the
// services' worker threads (a synchronous fetch there is allowed); on the
// main thread, where waiting would freeze the page, it refuses. Only http
// and https URLs (and URLs relative to the page) are fetched; a body larger
// than `maxBodyBytes` is refused.
#include <cstddef>

#include "sdk/platform/IHttpClient.h"

namespace platform::web {

class FetchHttpClient final : public Tidekit::Platform::IHttpClient {
 public:
  explicit FetchHttpClient(size_t maxBodyBytes = 4 * 1024 * 1024) : maxBodyBytes_(maxBodyBytes) {}
  [[nodiscard]] Tidekit::Platform::HttpResponse Get(const std::string& url, double timeoutSeconds) override;

 private:
  size_t maxBodyBytes_;
};

}  // namespace platform::web
