/*
 * Writes floating-point text with {fmt} and reads it with fast_float, behind the signatures the
 * header's templates call. Writing first makes the shortest text; when a fixed or scientific
 * layout is asked for, that text is taken apart into digits and a point position and laid out
 * again, so no layout changes the digits. Reading goes through one template for both widths, which
 * adjusts how overflow is reported.
 */
#include "util/NumberText.h"

#include <cmath>
#include <algorithm>
#include <string>

// Must stand before the {fmt} include: it compiles the library's code into this file, so no
// separate {fmt} library has to be linked.
#define FMT_HEADER_ONLY 1
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace OstrinUtilities {
namespace {

// A finite value as its shortest digits: value = 0.d1d2d3... x 10^pointAt,
// digits without leading or trailing zeros (none for zero).
struct ShortestDigits {
  bool negative = false;
  std::string digits;
  int pointAt = 0;
};

// Takes plain and exponent text alike. "0.0008" has its point at 1 and four leading zeros, so
// pointAt is 1 - 4 = -3 with digits "8"; "1e-05" gives 1 - 0 - 5 = -4 with digits "1".
ShortestDigits DigitsOf(const std::string& text) {
  ShortestDigits out;
  std::string_view s(text);
  if (!s.empty() && s.front() == '-') {
    out.negative = true;
    s.remove_prefix(1);
  }
  int exponent = 0;
  if (auto e = s.find('e'); e != std::string_view::npos) {
    std::string_view tail = s.substr(e + 1);
    // std::from_chars accepts a minus sign but rejects a plus, which would leave the exponent at
    // 0.
    if (!tail.empty() && tail.front() == '+') tail.remove_prefix(1);
    std::from_chars(tail.data(), tail.data() + tail.size(), exponent);
    s = s.substr(0, e);
  }
  // Without a point in the text, the point lies after the last digit.
  int point = static_cast<int>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.')
      point = static_cast<int>(i);
    else
      out.digits += s[i];
  }
  size_t lead = out.digits.find_first_not_of('0');
  // Only zeros: no digits are kept, but the sign is, so negative zero still prints its minus.
  if (lead == std::string::npos) return {out.negative, {}, 0};
  out.digits.erase(0, lead);
  out.digits.erase(out.digits.find_last_not_of('0') + 1);
  out.pointAt = point - static_cast<int>(lead) + exponent;
  return out;
}

std::string FixedText(const ShortestDigits& d) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  // For 0.0008 pointAt is -3, which puts three zeros between the point and the 8.
  if (d.pointAt <= 0) return out + "0." + std::string(-d.pointAt, '0') + d.digits;
  // For 1e20 the one digit has pointAt 21, so 20 zeros follow it.
  if (d.pointAt >= n) return out + d.digits + std::string(d.pointAt - n, '0');
  return out + d.digits.substr(0, d.pointAt) + "." + d.digits.substr(d.pointAt);
}

std::string ScientificText(const ShortestDigits& d) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0e+00";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  // The stored form has its point before the first digit and this one after it, hence one less:
  // 0.0008 has pointAt -3 and exponent -4.
  const int exponent = d.pointAt - 1;
  out += exponent < 0 ? "e-" : "e+";
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // The exponent has at least two digits, as the standard functions write it.
  if (magnitude < 10) out += '0';
  return out + std::to_string(magnitude);
}

std::to_chars_result CopyOut(char* first, char* last, const std::string& text) {
  // Checked before copying, so a buffer that is too small is left untouched.
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

template <class T>
std::from_chars_result ParseFloat(const char* first, const char* last, T& value) {
  T parsed{};
  auto r = fast_float::from_chars(first, last, parsed);
  // Leaves before the assignment below, so value keeps its old content on failure.
  if (r.ec != std::errc()) return {r.ptr, r.ec};
  // fast_float gives infinity for a finite text too large for T, where the
  // standard function reports it out of range and leaves the value alone.
  if (std::isinf(parsed)) {
    std::string_view text(first, static_cast<size_t>(r.ptr - first));
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty() || (text.front() != 'i' && text.front() != 'I')) return {r.ptr, std::errc::result_out_of_range};
  }
  value = parsed;
  return {r.ptr, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value, bool single, std::chars_format format,
                                  bool shortest) {
  // The cast back to float loses nothing when the value was widened from one, and it makes {fmt}
  // look for the shortest digits of a float.
  const std::string text = single ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
  // Infinity and NaN have no digits to lay out; DigitsOf would take their letters for digits.
  if (shortest || !std::isfinite(value) || format == std::chars_format::general) return CopyOut(first, last, text);
  const ShortestDigits digits = DigitsOf(text);
  return CopyOut(first, last, format == std::chars_format::scientific ? ScientificText(digits) : FixedText(digits));
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return ParseFloat(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return ParseFloat(first, last, value);
}

}  // namespace OstrinUtilities
