#include "platform/desktop/services/AnalyticsJsonLines.h"

#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace Tidekit::Desktop {
namespace {

// Why a kept stream cannot be appended to, or empty when it can: every line
// a JSON object, the last one ended.
std::string StreamProblem(const std::string& text) {
  if (text.empty()) return {};
  if (text.back() != '\n') return "does not end with a whole line";
  size_t start = 0;
  for (int n = 1; start < text.size(); ++n) {
    const size_t end = text.find('\n', start);
    const std::string_view line(text.data() + start, end - start);
    if (line.empty() || line.front() != '{' || !nlohmann::json::accept(line))
      return "has a line that is not a JSON object (line " + std::to_string(n) + ")";
    start = end + 1;
  }
  return {};
}

}  // namespace

AnalyticsJsonLines::AnalyticsJsonLines(const std::string& dataDir, const std::string& fileName,
                                       const engine::Clock& clock)
    : path_(engine::files::Join(engine::files::Join(dataDir, "analytics"), fileName)), clock_(clock) {
  engine::files::CreateDirectories(engine::files::Join(dataDir, "analytics"));
  // A stream that is not whole lines is kept aside, not appended to: the
  // lines written from now on stay readable, and the old ones are there for
  // a look.
  if (!engine::files::Exists(path_)) return;
  std::string error;
  const std::optional<std::string> kept = engine::files::ReadFile(path_, error);
  if (!kept) {
    engine::files::SetAsideLogged("AnalyticsJsonLines", path_, "cannot be read: " + error);
    return;
  }
  if (const std::string problem = StreamProblem(*kept); !problem.empty())
    engine::files::SetAsideLogged("AnalyticsJsonLines", path_, problem);
}

void AnalyticsJsonLines::Event(const std::string& name, nlohmann::json parameters, nlohmann::json extra) {
  nlohmann::json line{{"time", clock_.Now().FormatIso()}, {"event", name}, {"parameters", std::move(parameters)}};
  for (auto& [k, v] : extra.items()) line[k] = v;
  Write(std::move(line));
}

void AnalyticsJsonLines::Call(const std::string& name, nlohmann::json parameters) {
  Write({{"time", clock_.Now().FormatIso()}, {"call", name}, {"parameters", std::move(parameters)}});
}

void AnalyticsJsonLines::Write(nlohmann::json line) {
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex_);
  // One write of the whole line: a full disk drops the line, never half of it.
  std::string error;
  if (!engine::files::AppendWhole(path_, text, &error) && !reportedFailure_) {
    reportedFailure_ = true;
    engine::Log::Error("AnalyticsJsonLines: cannot write " + path_ + ": " + error);
  }
}

}  // namespace Tidekit::Desktop
