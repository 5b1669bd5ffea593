#pragma once
// Event keys: an analytics event's name plus the ordered names and types of
// its parameters. Keys are made once (usually as statics of the class that
// sends them); their names are normalised on construction by the
// EventKeyValidator, so no sender can emit a name a service would reject.
//
//   static const EventKey<std::string, bool> kEndStage{"stage_end", "level_name", "success"};
//   AnalyticsManager::Instance().SendEvent(kEndStage, "stage_7", true);
//
// At sending time the values travel as an ordered list of boxed values.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Tidekit::Analytics {

/// The run-time type of one parameter.
enum class ParameterType { Bool, Int, Long, Float, Double, String };

/// One boxed parameter value. Floats travel as doubles.
using EventValue = std::variant<bool, int32_t, int64_t, double, std::string>;

/// The value's invariant text: "True"/"False", decimal integers, the
/// shortest round-trip form of a double, the string itself.
[[nodiscard]] std::string ToText(const EventValue& value);
/// A number's text as the platform writes it: the shortest digits that read
/// back as the same value, in plain decimals ("0.0008", "12.5") from 1E-05
/// up to 1E+15, and as "1E-07" or "1E+20" beyond.
[[nodiscard]] std::string NumberText(double value);
[[nodiscard]] std::string NumberText(float value);
[[nodiscard]] const char* ToString(ParameterType type);

class IEventKey {
 public:
  virtual ~IEventKey() = default;
  [[nodiscard]] virtual const std::string& EventName() const = 0;
  [[nodiscard]] virtual int ParameterCount() const = 0;
  [[nodiscard]] virtual const std::vector<std::string>& ParameterNames() const = 0;
  [[nodiscard]] virtual const std::vector<ParameterType>& ParameterTypes() const = 0;
  [[nodiscard]] virtual int MainParamIndex() const = 0;
};

namespace event_key_detail {
template <class T>
constexpr bool kSupported = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                            std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>;

template <class T>
constexpr ParameterType TypeOf() {
  if constexpr (std::is_same_v<T, bool>)
    return ParameterType::Bool;
  else if constexpr (std::is_same_v<T, int32_t>)
    return ParameterType::Int;
  else if constexpr (std::is_same_v<T, int64_t>)
    return ParameterType::Long;
  else if constexpr (std::is_same_v<T, float>)
    return ParameterType::Float;
  else if constexpr (std::is_same_v<T, double>)
    return ParameterType::Double;
  else
    return ParameterType::String;
}

template <class T>
EventValue Box(const T& value) {
  if constexpr (std::is_same_v<T, float>)
    return EventValue(static_cast<double>(value));
  else
    return EventValue(value);
}

/// The validator's normalised form of one name.
std::string ValidName(const std::string& name);
}  // namespace event_key_detail

/// Base of the key family: the shared state and the validation on
/// construction.
class EventKeyBase : public IEventKey {
 public:
  [[nodiscard]] const std::string& EventName() const override { return eventName_; }
  [[nodiscard]] int ParameterCount() const override { return static_cast<int>(parameterNames_.size()); }
  [[nodiscard]] const std::vector<std::string>& ParameterNames() const override { return parameterNames_; }
  [[nodiscard]] const std::vector<ParameterType>& ParameterTypes() const override { return parameterTypes_; }
  [[nodiscard]] int MainParamIndex() const override { return mainParamIndex_; }
  void set_MainParamIndex(int index) { mainParamIndex_ = index; }

 protected:
  EventKeyBase(std::string eventName, std::vector<std::string> parameterNames, std::vector<ParameterType> types);

 private:
  std::string eventName_;
  std::vector<std::string> parameterNames_;
  std::vector<ParameterType> parameterTypes_;
  int mainParamIndex_ = 0;
};

/// A key of 0 to 10 parameters of types bool, int32_t, int64_t, float,
/// double or std::string. EventKey<> is the key without parameters.
template <class... Ts>
class EventKey final : public EventKeyBase {
  static_assert(sizeof...(Ts) <= 10, "an event key has at most ten parameters");
  static_assert((event_key_detail::kSupported<Ts> && ...),
                "event parameters are bool, int32_t, int64_t, float, double or std::string");

 public:
  static constexpr int kArity = static_cast<int>(sizeof...(Ts));

  template <class... Names>
  requires(sizeof...(Names) == sizeof...(Ts) &&
           (std::is_convertible_v<Names, std::string> && ...)) explicit EventKey(std::string eventName,
                                                                                 Names&&... parameterNames)
      : EventKeyBase(std::move(eventName), {std::string(std::forward<Names>(parameterNames))...},
                     {event_key_detail::TypeOf<Ts>()...}) {}

  /// The values boxed in parameter order.
  [[nodiscard]] static std::vector<EventValue> BoxValues(const std::type_identity_t<Ts>&... values) {
    return std::vector<EventValue>{event_key_detail::Box<Ts>(values)...};
  }
};

}  // namespace Tidekit::Analytics
