#pragma once
// A plain HTTP GET. Blocking: call it from a worker thread, never from the
// main thread. Only http and https URLs are fetched.
#include <string>

namespace Tidekit::Platform {

struct HttpResponse {
  bool transportOk = false;  ///< a response arrived (whatever its status)
  long status = 0;           ///< HTTP status code when transportOk
  std::string body;
  std::string error;  ///< why no response arrived, or why the body was refused
  [[nodiscard]] bool ok() const { return transportOk && status >= 200 && status < 300; }
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  /// Gives up after `timeoutSeconds` of real time.
  [[nodiscard]] virtual HttpResponse Get(const std::string& url, double timeoutSeconds) = 0;
};

}  // namespace Tidekit::Platform
