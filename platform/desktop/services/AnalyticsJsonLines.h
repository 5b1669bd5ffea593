#pragma once
// AnalyticsJsonLines: the record a desktop stand-in keeps of what it was
// asked, one JSON object per line in <data dir>/analytics/<name>.jsonl:
//
//   {"time":"2026-01-01 09:00:02","event":"stage_end","parameters":{"level_name":"stage_7","success":1}}
//   {"time":"2026-01-01 09:00:00","call":"SetUserProperty","parameters":{"name":"ad_network","value":"organic"}}
//
// "time" is the engine clock's local time. Each line is appended whole or
// not at all (a full disk loses lines, never tears one); the file is 0600.
// Thread-safe.
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

namespace Tidekit::Desktop {

class AnalyticsJsonLines {
 public:
  /// Writes to <dataDir>/analytics/<fileName>.
  AnalyticsJsonLines(const std::string& dataDir, const std::string& fileName, const engine::Clock& clock);

  void Event(const std::string& name, nlohmann::json parameters = nlohmann::json::object(),
             nlohmann::json extra = nlohmann::json::object());
  void Call(const std::string& name, nlohmann::json parameters = nlohmann::json::object());
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  void Write(nlohmann::json line);

  std::string path_;
  const engine::Clock& clock_;
  std::mutex mutex_;
  bool reportedFailure_ = false;  // guarded by mutex_
};

}  // namespace Tidekit::Desktop
