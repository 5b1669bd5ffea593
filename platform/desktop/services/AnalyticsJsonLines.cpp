/*
 * Turns each event or call into one JSON object stamped with the engine clock and appends it to
 * the service's file. Event and Call only shape the object; both end in Write, the one place that
 * touches the file.
 */
#include "platform/desktop/services/AnalyticsJsonLines.h"

#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace Tidekit::Desktop {

AnalyticsJsonLines::AnalyticsJsonLines(const std::string& dataDir, const std::string& fileName,
                                       const engine::Clock& clock)
    : path_(engine::files::Join(engine::files::Join(dataDir, "analytics"), fileName)), clock_(clock) {
  engine::files::CreateDirectories(engine::files::Join(dataDir, "analytics"));
}

void AnalyticsJsonLines::Event(const std::string& name, nlohmann::json parameters, nlohmann::json extra) {
  nlohmann::json line{{"time", clock_.Now().FormatIso()}, {"event", name}, {"parameters", std::move(parameters)}};
  // Extra entries go beside "event", not inside "parameters", and replace an entry of the same
  // name.
  for (auto& [k, v] : extra.items()) line[k] = v;
  Write(std::move(line));
}

void AnalyticsJsonLines::Call(const std::string& name, nlohmann::json parameters) {
  Write({{"time", clock_.Now().FormatIso()}, {"call", name}, {"parameters", std::move(parameters)}});
}

void AnalyticsJsonLines::Write(nlohmann::json line) {
  // Compact output escapes line breaks inside strings, so a record stays on one line. Invalid
  // UTF-8 is replaced; the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex_);
  // One write of the whole line: a full disk drops the line, never half of it.
  std::string error;
  // Only the first failure is logged; later lines are still tried.
  if (!engine::files::AppendWhole(path_, text, &error) && !reportedFailure_) {
    reportedFailure_ = true;
    engine::Log::Error("AnalyticsJsonLines: cannot write " + path_ + ": " + error);
  }
}

}  // namespace Tidekit::Desktop
