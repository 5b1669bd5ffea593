#pragma once
// The engine's own analytics service: custom events by name, with or
// without parameters.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tidekit::Platform {

using EngineAnalyticsValue = std::variant<bool, int32_t, int64_t, double, std::string>;
using EngineAnalyticsParameters = std::vector<std::pair<std::string, EngineAnalyticsValue>>;

class IEngineAnalyticsService {
 public:
  virtual ~IEngineAnalyticsService() = default;
  virtual void CustomEvent(const std::string& name) = 0;
  virtual void CustomEvent(const std::string& name, const EngineAnalyticsParameters& parameters) = 0;
};

}  // namespace Tidekit::Platform
