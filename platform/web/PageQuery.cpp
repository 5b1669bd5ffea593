/*
 * Splits the query string into name and value pairs, decodes both sides and sets the matching
 * PageQuery fields. Numbers go through WholeNumber, which accepts a text only as a whole. A value
 * that fails leaves its field as it was and adds a note to `problems`; when a name comes twice,
 * the later readable value wins.
 */
#include "platform/web/PageQuery.h"

#include <charconv>

namespace platform::web {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <class T>
std::optional<T> WholeNumber(const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
  // An out-of-range number fails through `ec`, and a minus sign fails for unsigned types.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string DecodeQueryValue(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '+') {
      out += ' ';
    } else if (v[i] == '%' && i + 2 < v.size() && HexDigit(v[i + 1]) >= 0 && HexDigit(v[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(v[i + 1]) * 16 + HexDigit(v[i + 2]));
      i += 2;
    } else {
      out += v[i];
    }
  }
  return out;
}

PageQuery PageQuery::Parse(std::string_view search) {
  PageQuery q;
  if (!search.empty() && search.front() == '?') search.remove_prefix(1);
  while (!search.empty()) {
    const size_t amp = search.find('&');
    // Pairs are cut before decoding, so an encoded "%26" or "%3D" inside a value does not split
    // it.
    std::string_view pair = search.substr(0, amp);
    search = amp == std::string_view::npos ? std::string_view() : search.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = DecodeQueryValue(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : DecodeQueryValue(pair.substr(eq + 1));
    auto bad = [&](const char* what) { q.problems.push_back(name + " needs " + what + ", not '" + value + "'"); };
    if (name == "autoplay") {
      auto n = WholeNumber<int>(value);
      if (n && *n >= 0)
        q.autoplay = *n;
      else
        bad("a number of stages, 0 or more");
    } else if (name == "seed") {
      auto n = WholeNumber<uint64_t>(value);
      if (n)
        q.seed = *n;
      else
        bad("a whole number");
    } else if (name == "bench") {
      // A bare "bench" counts as yes; other values, "0" among them, switch it off without a note.
      q.bench = value.empty() || value == "1" || value == "true";
    } else if (name == "frames") {
      auto n = WholeNumber<int>(value);
      if (n && *n > 0)
        q.frames = *n;
      else
        bad("a number of frames above 0");
    } else if (name == "remote-config") {
      q.remoteConfigUrl = value;
    }
  }
  return q;
}

}  // namespace platform::web
