#pragma once
// How an outside service's asynchronous task ended.
namespace Tidekit::Platform {

enum class TaskStatus { RanToCompletion, Canceled, Faulted };

[[nodiscard]] constexpr const char* ToString(TaskStatus s) {
  switch (s) {
    case TaskStatus::RanToCompletion: return "RanToCompletion";
    case TaskStatus::Canceled: return "Canceled";
    case TaskStatus::Faulted: return "Faulted";
  }
  return "Faulted";
}

}  // namespace Tidekit::Platform
