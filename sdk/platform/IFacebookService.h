#pragma once
// The social network's app-events service (the Facebook SDK) as the SDK's
// wrapper calls it. Initialisation completes later, on the service's thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tidekit::Platform {

using FacebookValue = std::variant<int64_t, double, std::string>;
/// Parameter name to value, in the order they were added; names are unique.
using FacebookParameters = std::vector<std::pair<std::string, FacebookValue>>;

class IFacebookService {
 public:
  virtual ~IFacebookService() = default;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  /// The ad settings' data processing options (["LDU"] under the Californian
  /// privacy law, else empty).
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const FacebookParameters& parameters) = 0;
};

}  // namespace Tidekit::Platform
