#pragma once
// Number text that reads and writes the same on every target: the standard
// std::to_chars / std::from_chars forms, with the floating-point ones done by
// {fmt} (shortest text that reads back to the same value) and fast_float,
// because some standard libraries the game is built with (Emscripten's
// libc++) have no floating-point to_chars/from_chars.
//
// The shortest text of a float or double reads like the value: plain digits
// from 1e-4 up to 1e16 ("0.0008", "100000", "22.916667"), an exponent outside
// ("1e-05", "1e+16"). With a chars_format the digits are still the shortest
// that read back, laid out as fixed ("0.00001") or scientific ("1e-05").
// Integers go to the standard functions unchanged.
#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>

namespace OstrinUtilities {

std::to_chars_result FloatToChars(char* first, char* last, double value, bool single, std::chars_format format,
                                  bool shortest);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  if constexpr (std::is_floating_point_v<T>)
    return FloatToChars(first, last, static_cast<double>(value), std::is_same_v<T, float>, std::chars_format::general,
                        true);
  else
    return std::to_chars(first, last, value);
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format) {
  static_assert(std::is_floating_point_v<T>, "a chars_format is for floating-point numbers");
  return FloatToChars(first, last, static_cast<double>(value), std::is_same_v<T, float>, format, false);
}

/// The text ToChars writes for `value` (every number's fits).
template <class T>
std::string NumberToText(T value) {
  char buf[64];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_same_v<T, long double>) {
    double d = 0;
    auto r = FloatFromChars(first, last, d);
    if (r.ec == std::errc()) value = d;
    return r;
  } else if constexpr (std::is_floating_point_v<T>) {
    return FloatFromChars(first, last, value);
  } else {
    return std::from_chars(first, last, value);
  }
}

}  // namespace OstrinUtilities
