#include "sdk/analytics/EventKey.h"

#include <charconv>

#include "sdk/analytics/EventKeyValidator.h"

namespace Tidekit::Analytics {

std::string ToText(const EventValue& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
      return ec == std::errc() ? std::string(buf, end) : std::string("NaN");
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

const char* ToString(ParameterType type) {
  switch (type) {
    case ParameterType::Bool: return "Boolean";
    case ParameterType::Int: return "Int32";
    case ParameterType::Long: return "Int64";
    case ParameterType::Float: return "Single";
    case ParameterType::Double: return "Double";
    case ParameterType::String: return "String";
  }
  return "Unknown";
}

std::string event_key_detail::ValidName(const std::string& name) {
  return EventKeyValidator::Validate(name).validName;
}

EventKeyBase::EventKeyBase(std::string eventName, std::vector<std::string> parameterNames,
                           std::vector<ParameterType> types)
    : eventName_(std::move(eventName)), parameterNames_(std::move(parameterNames)), parameterTypes_(std::move(types)) {
  eventName_ = event_key_detail::ValidName(eventName_);
  for (std::string& name : parameterNames_) name = event_key_detail::ValidName(name);
}

}  // namespace Tidekit::Analytics
