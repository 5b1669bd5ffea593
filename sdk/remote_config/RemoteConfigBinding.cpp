/*
 * Connects one component member to one remote configuration key. Create picks a binding by the
 * member's type, takes the member's current value as the default, and supplies a getter that reads
 * the remote value and a setter that writes it into the component. Getters fall back to the
 * default for values that are missing, unreadable or out of range, so setters can convert to the
 * member's type without checking again.
 */
#include "sdk/remote_config/RemoteConfigBinding.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace Tidekit::RemoteConfig {

std::string TypeFullName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its buffer with malloc, so it must be freed here, after the text has
  // been copied; free accepts null when demangling failed.
  std::free(demangled);
  return name;
}

namespace {

// The member's component, or null once it is destroyed.
RemoteConfigurableBase* Target(const engine::Ref<engine::Component>& ref) {
  // A dynamic_cast of null gives null, so a destroyed component and one of the wrong kind look the
  // same to callers.
  return dynamic_cast<RemoteConfigurableBase*>(ref.get());
}

// Not a finite number within the member's range (nan, 1e300 for a float,
// 99999999999 for an int32): the default stays.
void WarnBindingOutOfRange(const std::string& key, const std::string& text) {
  engine::Log::Warning("RemoteConfigBinding: the value of " + key + " is out of range: \"" + text +
                       "\"; using the default");
}

template <class Remote, class Member>
std::function<void(Remote)> Setter(engine::Ref<engine::Component> ref, const RemoteConfigMember& member) {
  // The setter function is copied, so the binding does not depend on the member description
  // staying alive. The cast to Member matters because std::any matches exact types: a float member
  // could not take a stored double.
  return [ref, set = member.set](Remote value) {
    if (auto* target = Target(ref)) set(*target, std::any(static_cast<Member>(value)));
  };
}

}  // namespace

RemoteConfigBindingFactory::Result RemoteConfigBindingFactory::Create(const std::string& key,
                                                                      engine::Component& component,
                                                                      const RemoteConfigMember& member,
                                                                      ValueSource values) {
  Result result;
  auto* target = dynamic_cast<RemoteConfigurableBase*>(&component);
  if (!target) {
    result.error = "RemoteConfigBinding: the component is not remotely configurable";
    return result;
  }
  engine::Ref<engine::Component> ref(&component);
  // Read once, here; later changes to the member do not alter the default.
  const std::any current = member.get(*target);
  // The getters read the service's value directly; a value the service does
  // not have, or cannot read as the member's type, leaves the default.
  auto remote = [values = std::move(values)](const std::string& k) {
    return values ? values(k) : Platform::RemoteConfigValue();
  };
  // A value from the Static source counts as one the service does not have.
  auto known = [](const Platform::RemoteConfigValue& v) {
    return v.source() != Platform::RemoteConfigValue::Source::Static;
  };

  if (member.type == typeid(bool)) {
    const bool def = std::any_cast<bool>(current);
    result.binding = std::make_unique<RemoteConfigBindingBool>(
        key, def,
        [remote, known, def](const std::string& k) {
          auto v = remote(k);
          // A value that cannot be read as a boolean falls back to the default as well.
          return known(v) ? v.BooleanValue().value_or(def) : def;
        },
        Setter<bool, bool>(ref, member));
  } else if (member.type == typeid(float) || member.type == typeid(double)) {
    const bool isFloat = member.type == typeid(float);
    const double def = isFloat ? static_cast<double>(std::any_cast<float>(current)) : std::any_cast<double>(current);
    // Float members are read as double, so the limit has to be the float's own: 1e300 is refused
    // for a float and accepted for a double.
    const double bound = isFloat ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    auto getter = [remote, known, def, bound](const std::string& k) {
      auto v = remote(k);
      const double d = known(v) ? v.DoubleValue().value_or(def) : def;
      // Written as a positive test because any comparison with nan is false, so nan falls through
      // to the warning along with infinities.
      if (std::fabs(d) <= bound) return d;
      WarnBindingOutOfRange(k, v.StringValue());
      return def;
    };
    result.binding = std::make_unique<RemoteConfigBindingDouble>(
        key, def, getter, isFloat ? Setter<double, float>(ref, member) : Setter<double, double>(ref, member));
  } else if (member.type == typeid(int32_t) || member.type == typeid(int64_t)) {
    const bool isInt = member.type == typeid(int32_t);
    const int64_t def = isInt ? static_cast<int64_t>(std::any_cast<int32_t>(current)) : std::any_cast<int64_t>(current);
    const int64_t lo = isInt ? INT32_MIN : INT64_MIN;
    const int64_t hi = isInt ? INT32_MAX : INT64_MAX;
    auto getter = [remote, known, def, lo, hi](const std::string& k) {
      auto v = remote(k);
      const int64_t l = known(v) ? v.LongValue().value_or(def) : def;
      // The check comes before the setter narrows the number: 99999999999 exceeds 2147483647, so
      // an int32 member gets its default instead of a wrapped value. For int64 the limits are the
      // full range and always hold.
      if (l >= lo && l <= hi) return l;
      WarnBindingOutOfRange(k, v.StringValue());
      return def;
    };
    result.binding = std::make_unique<RemoteConfigBindingLong>(
        key, def, getter, isInt ? Setter<int64_t, int32_t>(ref, member) : Setter<int64_t, int64_t>(ref, member));
  } else if (member.type == typeid(std::string)) {
    const std::string def = std::any_cast<std::string>(current);
    result.binding = std::make_unique<RemoteConfigBindingString>(
        key, def,
        [remote, known, def](const std::string& k) {
          auto v = remote(k);
          // Text needs no conversion, so an empty remote string is used as it is and does not
          // bring back the default.
          return known(v) ? v.StringValue() : def;
        },
        Setter<std::string, std::string>(ref, member));
  } else {
    // The binding stays null here, so callers must look at the result before using it.
    result.error = "RemoteConfigBinding currently doesn't support " + member.typeName;
  }
  return result;
}

}  // namespace Tidekit::RemoteConfig
