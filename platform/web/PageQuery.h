#pragma once
// PageQuery: what the page's query string asks of a run, the browser's
// counterpart of the command line: "?autoplay=N&seed=S" plays N stages with
// the autoplay bot (through the same input path as a finger), "bench=1"
// measures the frames and prints the same "bench:" line as the desktop
// (after "frames=N" frames, 600 unless given), "remote-config=URL" fetches
// remote configuration from URL (relative to the page, or absolute).
// Unknown names are ignored; a value that does not read is ignored with a
// note in `problems`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

struct PageQuery {
  int autoplay = 0;
  std::optional<uint64_t> seed;
  bool bench = false;
  int frames = 0;
  std::string remoteConfigUrl;
  std::vector<std::string> problems;

  /// `search` as location.search gives it ("?a=1&b=2", or empty).
  [[nodiscard]] static PageQuery Parse(std::string_view search);
  /// The frames a bench run measures.
  [[nodiscard]] int benchFrames() const { return frames > 0 ? frames : 600; }
};

/// Percent-decoding of a query value ("+" is a space); malformed escapes
/// are kept as they are.
[[nodiscard]] std::string DecodeQueryValue(std::string_view value);

}  // namespace platform::web
