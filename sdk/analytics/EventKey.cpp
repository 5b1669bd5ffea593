/*
 * Turns event values and parameter types into text, and puts every name of a key through
 * EventKeyValidator as the key is built. Numbers get a fixed spelling of their own for NaN,
 * infinity and exponents.
 */
#include "sdk/analytics/EventKey.h"

#include <charconv>
#include <cmath>

#include "sdk/analytics/EventKeyValidator.h"
#include "util/NumberText.h"

namespace Tidekit::Analytics {

std::string ToText(const EventValue& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return NumberText(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

namespace {

// Kept as a template so that a float is formatted as a float, without first being widened to
// double.
template <class T>
std::string PlatformNumberText(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  const T magnitude = std::fabs(value);
  // Plain digits run from 1e-5 up to but not including 1e15: 0.5 stays plain, 1e15 gets an
  // exponent. Zero needs its own test because it lies below the lower bound.
  const bool plain = magnitude == 0 || (magnitude >= static_cast<T>(1e-5) && magnitude < static_cast<T>(1e15));
  auto [end, ec] = OstrinUtilities::ToChars(buf, buf + sizeof buf, value,
                                            plain ? std::chars_format::fixed : std::chars_format::scientific);
  if (ec != std::errc()) return "NaN";
  std::string text(buf, end);
  if (plain) return text;
  // "1e-07" as "1E-07", "1e+20" as "1E+20".
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

}  // namespace

std::string NumberText(double value) { return PlatformNumberText(value); }
std::string NumberText(float value) { return PlatformNumberText(value); }

const char* ToString(ParameterType type) {
  switch (type) {
    case ParameterType::Bool: return "Boolean";
    case ParameterType::Int: return "Int32";
    case ParameterType::Long: return "Int64";
    case ParameterType::Float: return "Single";
    case ParameterType::Double: return "Double";
    case ParameterType::String: return "String";
  }
  // Reached only by a value outside the listed enumerators.
  return "Unknown";
}

std::string event_key_detail::ValidName(const std::string& name) { return EventKeyValidator::Validate(name).validName; }

// Names are replaced in place, so their count and order still match the types, which are stored as
// given.
EventKeyBase::EventKeyBase(std::string eventName, std::vector<std::string> parameterNames,
                           std::vector<ParameterType> types)
    : eventName_(std::move(eventName)), parameterNames_(std::move(parameterNames)), parameterTypes_(std::move(types)) {
  eventName_ = event_key_detail::ValidName(eventName_);
  for (std::string& name : parameterNames_) name = event_key_detail::ValidName(name);
}

}  // namespace Tidekit::Analytics
