#pragma once
// EngineAnalyticsAdapter: sends every event its filters admit to the
// engine's own analytics service as a custom event.
#include <memory>

#include "sdk/analytics/AnalyticsAdapter.h"
#include "sdk/platform/IEngineAnalyticsService.h"

namespace Tidekit::Analytics {

class EngineAnalyticsAdapter final : public FilteredAnalyticsAdapter {
 public:
  /// With the installed service when `service` is null.
  explicit EngineAnalyticsAdapter(std::shared_ptr<Platform::IEngineAnalyticsService> service = nullptr);
  [[nodiscard]] static std::shared_ptr<EngineAnalyticsAdapter> CreateDefault();
  [[nodiscard]] std::string_view TypeName() const override { return "EngineAnalyticsAdapter"; }

  /// Parameter name (in key order) to value, as many as the key has names.
  [[nodiscard]] static Platform::EngineAnalyticsParameters CreateParameters(const IEventKey& eventKey,
                                                                            const std::vector<EventValue>& parameters);

 protected:
  void Send(const IEventKey& eventKey, const std::vector<EventValue>& parameters) override;

 private:
  std::shared_ptr<Platform::IEngineAnalyticsService> service_;
};

}  // namespace Tidekit::Analytics
