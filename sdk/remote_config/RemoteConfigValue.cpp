/*
 * Reads a remote config value, held as text, as a boolean, an integer or a double, and turns a
 * typed default into such text. The readers trim surrounding whitespace, take empty text as false
 * or zero, and return nullopt for text they can't read in full. LongValue falls back on
 * DoubleValue, so whole numbers in decimal form also count as integers.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "sdk/platform/IRemoteConfigService.h"
#include "util/NumberText.h"

namespace Tidekit::Platform {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<bool> RemoteConfigValue::BooleanValue() const {
  const std::string t = Lower(std::string(Trimmed(text_)));
  if (t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y") return true;
  if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off" || t == "f" || t == "n") return false;
  return std::nullopt;
}

std::optional<int64_t> RemoteConfigValue::LongValue() const {
  std::string_view t = Trimmed(text_);
  if (t.empty()) return int64_t{0};
  int64_t v = 0;
  // from_chars stops at the first character it can't use, so the end check is what refuses text
  // such as "12abc".
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size()) return v;
  auto d = DoubleValue();
  // Text like "5.0" fails the integer parse but gives 5 here, while "2.5" is refused. The upper
  // bound is exclusive because 2^63 fits a double but not int64_t, and casting it would be
  // undefined.
  if (d && std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9.2233720368547758e18 && *d < 9.2233720368547758e18)
    return static_cast<int64_t>(*d);
  return std::nullopt;
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
  std::string_view t = Trimmed(text_);
  if (t.empty()) return 0.0;
  double v = 0;
  auto [end, ec] = OstrinUtilities::FromChars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size()) return v;
  return std::nullopt;
}

std::string RemoteConfigValue::TextOf(const RemoteConfigDefault& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      auto [end, ec] = OstrinUtilities::ToChars(buf, buf + sizeof buf, d);
      return ec == std::errc() ? std::string(buf, end) : std::string("0");
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace Tidekit::Platform
