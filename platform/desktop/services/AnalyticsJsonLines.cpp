#include "platform/desktop/services/AnalyticsJsonLines.h"

#include <fstream>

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
  for (auto& [k, v] : extra.items()) line[k] = v;
  Write(std::move(line));
}

void AnalyticsJsonLines::Call(const std::string& name, nlohmann::json parameters) {
  Write({{"time", clock_.Now().FormatIso()}, {"call", name}, {"parameters", std::move(parameters)}});
}

void AnalyticsJsonLines::Write(nlohmann::json line) {
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex_);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  if (!out && !reportedFailure_) {
    reportedFailure_ = true;
    engine::Log::Error("AnalyticsJsonLines: cannot write " + path_);
  }
}

}  // namespace Tidekit::Desktop
