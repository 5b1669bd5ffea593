#pragma once
// UrlOpener: opening a link on the desktop. The URL goes to the desktop's
// opener (xdg-open) as the one argument of a spawned process, never
// through a shell, so nothing in it can run as a command. Only web pages
// (http, https), store pages (market:) and mail (mailto:) are opened;
// anything else (file:, javascript:, a text with control characters) is
// refused. A market: or mailto: link is only logged and recorded when the
// desktop has no handler for it. Every request is recorded as one JSON line
// in <data dir>/opened_urls.jsonl (url, whether it was handed on, time).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sdk/platform/IUrlOpener.h"

namespace Tidekit::Desktop {

struct UrlOpenerOptions {
  std::string dataDir;
  /// The program that opens a URL (looked up on PATH unless a path).
  std::string opener = "xdg-open";
  /// The program asked which application handles a scheme
  /// ("<mimeQuery> query default x-scheme-handler/<scheme>").
  std::string mimeQuery = "xdg-mime";
  /// False (headless runs): nothing is launched, every link is recorded.
  bool launch = true;
};

class UrlOpener final : public Platform::IUrlOpener {
 public:
  static constexpr const char* RecordFileName = "opened_urls.jsonl";

  /// The clock stamps the records; it must outlive the opener.
  UrlOpener(UrlOpenerOptions options, const engine::Clock& clock);

  bool OpenURL(const std::string& url) override;

  /// The URL's scheme, lower-cased, when it is one that may be opened;
  /// empty (with the reason in `why`) when it is refused.
  [[nodiscard]] static std::string AllowedScheme(const std::string& url, std::string* why = nullptr);
  /// Whether the desktop names an application for links of `scheme`.
  [[nodiscard]] bool HasHandler(const std::string& scheme) const;

  /// Makes an opener the SDK's URL opener.
  static std::shared_ptr<UrlOpener> Install(UrlOpenerOptions options, const engine::Clock& clock);

 private:
  void Record(const std::string& url, bool handedOn, const std::string& note);
  UrlOpenerOptions options_;
  const engine::Clock& clock_;
  std::mutex recordMutex_;
};

/// Runs `program` with `args` (no shell), waits for it at most
/// `timeoutSeconds` and returns what it wrote to its standard output;
/// nothing when it could not be started, failed or took too long.
[[nodiscard]] std::optional<std::string> RunAndRead(const std::string& program, const std::vector<std::string>& args,
                                                    double timeoutSeconds);
/// Starts `program` with `args` (no shell) without waiting; its exit is
/// collected in the background. False when it could not be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace Tidekit::Desktop
