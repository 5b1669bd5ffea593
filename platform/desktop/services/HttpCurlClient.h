#pragma once
// HTTP GET through libcurl. Only http and https are fetched (also after a
// redirect); a body larger than `maxBodyBytes` is refused. Blocking, safe to
// call from several threads at once.
#include <cstddef>

#include "sdk/platform/IHttpClient.h"

namespace Tidekit::Desktop {

class HttpCurlClient final : public Platform::IHttpClient {
 public:
  explicit HttpCurlClient(size_t maxBodyBytes = 4 * 1024 * 1024);
  [[nodiscard]] Platform::HttpResponse Get(const std::string& url, double timeoutSeconds) override;

 private:
  size_t maxBodyBytes_;
};

}  // namespace Tidekit::Desktop
