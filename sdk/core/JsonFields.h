#pragma once
// JsonFields: reading the fields of a settings object or a stored record out
// of JSON, one rule for all of them. A field that is missing keeps its value.
// A field of the wrong type, or an enumeration value that names no member,
// keeps its value too and logs a warning naming it ("AdManager.mediationType
// has an unknown value (7); kept its default"), so one spoiled field never
// costs the others. A number beyond an integer field's range is read as the
// nearest value the field holds, with a warning: a count that wrapped round
// would turn the rules that read it upside down. Nothing here throws.
//
//   JsonFields::Reader read(j, "AdData");
//   read("TotalImpressionsOfBanners", d.TotalImpressionsOfBanners);
//   read.Enum("bannerPosition", m.bannerPosition, {{"TopLeft", AdPosition::TopLeft}, ...});
#include <concepts>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Tidekit::JsonFields {

/// What became of one field.
enum class FieldRead {
  Missing,  ///< not in the JSON: the field is unchanged
  Read,     ///< read (an out-of-range integer as its nearest value)
  Kept,     ///< present but unreadable: the field is unchanged, a warning logged
};

namespace json_fields_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// The value as it appears in a warning, cut short when long.
inline std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

template <class Int>
bool ConvertInteger(const nlohmann::json& v, const std::string& path, Int& out) {
  constexpr Int lo = std::numeric_limits<Int>::min();
  constexpr Int hi = std::numeric_limits<Int>::max();
  if (!v.is_number()) return false;
  bool below = false, above = false;
  if (v.is_number_unsigned()) {
    above = v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi);
  } else if (v.is_number_integer()) {
    const std::int64_t x = v.get<std::int64_t>();
    below = static_cast<long double>(x) < static_cast<long double>(lo);
    above = static_cast<long double>(x) > static_cast<long double>(hi);
  } else {
    const double x = v.get<double>();
    // hi + 1 is a power of two, exact as a double.
    below = !(x >= static_cast<double>(lo));
    above = x >= static_cast<double>(hi) + 1.0;
  }
  if (!below && !above) {
    out = v.get<Int>();
    return true;
  }
  out = below ? lo : hi;
  engine::Log::Warning(path + " is out of range (" + Shown(v) + "); read as " + std::to_string(out));
  return true;
}

template <class T>
bool Convert(const nlohmann::json& v, const std::string& path, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ConvertInteger(v, path, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) return false;
    const double x = v.get<double>();
    if (x > static_cast<double>(std::numeric_limits<T>::max()) ||
        x < -static_cast<double>(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(x);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!v.is_array()) return false;
    T values;
    values.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      typename T::value_type element{};
      if (!Convert(v[i], path + "[" + std::to_string(i) + "]", element)) return false;
      values.push_back(std::move(element));
    }
    out = std::move(values);
    return true;
  } else if constexpr (requires {
                         { ReadJsonField(v, out) } -> std::same_as<bool>;
                       }) {
    // A type with its own validating reader (a time span): it reads whole or
    // answers false and leaves the field as it was.
    return ReadJsonField(v, out);
  } else {
    // A type with its own from_json (a record): it either reads whole or
    // leaves the field as it was.
    try {
      T value = out;
      v.get_to(value);
      out = std::move(value);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
}

}  // namespace json_fields_detail

/// Reads the fields of one JSON object; `owner` names them in warnings.
class Reader {
 public:
  Reader(const nlohmann::json& object, std::string owner) : object_(object), owner_(std::move(owner)) {}

  /// Reads `name` into `field` (bool, integers, floating point, strings,
  /// vectors of these, or a type with its own from_json).
  template <class T>
  FieldRead operator()(const char* name, T& field) const {
    const nlohmann::json* value = Find(name);
    if (!value) return FieldRead::Missing;
    if (json_fields_detail::Convert(*value, Path(name), field)) return FieldRead::Read;
    engine::Log::Warning(Path(name) + " is not readable (" + json_fields_detail::Shown(*value) + "); kept its default");
    return FieldRead::Kept;
  }

  /// Reads an enumeration written as its number or its member's name; only
  /// the members listed in `names` are accepted.
  template <class E>
  FieldRead Enum(const char* name, E& field, std::initializer_list<std::pair<std::string_view, E>> names) const {
    static_assert(std::is_enum_v<E>);
    const nlohmann::json* value = Find(name);
    if (!value) return FieldRead::Missing;
    for (const auto& [memberName, member] : names) {
      const bool matches = value->is_string() ? value->get_ref<const std::string&>() == memberName
                                              : value->is_number_integer() &&
                                                    value->get<std::int64_t>() == static_cast<std::int64_t>(member);
      if (matches) {
        field = member;
        return FieldRead::Read;
      }
    }
    engine::Log::Warning(Path(name) + " has an unknown value (" + json_fields_detail::Shown(*value) +
                         "); kept its default");
    return FieldRead::Kept;
  }

  /// The nested object `name`, or null when it is missing or no object (a
  /// present non-object is warned about).
  [[nodiscard]] const nlohmann::json* Object(const char* name) const {
    const nlohmann::json* value = Find(name);
    if (!value || value->is_object()) return value;
    engine::Log::Warning(Path(name) + " is not readable (" + json_fields_detail::Shown(*value) + "); kept its default");
    return nullptr;
  }

 private:
  [[nodiscard]] const nlohmann::json* Find(const char* name) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  [[nodiscard]] std::string Path(const char* name) const { return owner_ + "." + name; }

  const nlohmann::json& object_;
  std::string owner_;
};

}  // namespace Tidekit::JsonFields
