#pragma once
// The analytics service (Firebase Analytics with its crash reporter and its
// installations service) as the SDK's analytics wrapper calls it. The
// asynchronous calls answer later, on the service's own thread; they return
// false when no task could be started at all.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "sdk/platform/TaskStatus.h"

namespace Tidekit::Platform {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};

[[nodiscard]] const char* ToString(DependencyStatus s);

struct FirebaseParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;  ///< integer, floating or text parameter
};

class IFirebaseAnalyticsService {
 public:
  virtual ~IFirebaseAnalyticsService() = default;
  virtual bool CheckAndFixDependenciesAsync(std::function<void(TaskStatus, DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetCrashlyticsUserId(const std::string& userId) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  /// The installations service's auth token. `done` is given the token only
  /// when the status is RanToCompletion.
  virtual bool GetInstallationsTokenAsync(bool forceRefresh,
                                          std::function<void(TaskStatus, const std::string& token)> done) = 0;
};

inline const char* ToString(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace Tidekit::Platform
