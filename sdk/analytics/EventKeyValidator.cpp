/*
 * Turns a raw name into an accepted one and collects a message for each change. ValidateName works
 * in a fixed order: characters, then prefixes, then emptiness and length. The order matters
 * because a replaced character can form a reserved prefix: "ga-x" becomes "ga_x" and then "Xga_x".
 */
#include "sdk/analytics/EventKeyValidator.h"

namespace Tidekit::Analytics {

namespace {

bool IsReplacedByUnderscore(char c) { return c == '.' || c == '-' || c == '+' || c == ' '; }

bool IsValidChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Length of the UTF-8 sequence that starts with `lead`, so that a dropped
// character is reported whole; a stray byte counts as one character.
size_t SequenceLength(std::string_view s, size_t at) {
  auto lead = static_cast<unsigned char>(s[at]);
  size_t n = 1;
  if (lead >= 0xF0 && lead < 0xF8)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC0)
    n = 2;
  // A sequence cut off by the end of the name is not treated as a character; its bytes are
  // reported one by one.
  if (at + n > s.size()) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::string Validation::ToString() const {
  std::string out;
  for (size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) out += '\n';
    out += errors[i];
  }
  return out;
}

EventKeyValidator& EventKeyValidator::Instance() {
  static EventKeyValidator instance;
  return instance;
}

EventKeyValidator::EventKeyValidator()
    : prohibitedPrefixes_{"firebase_", "google_", "ga_", std::string(kDefaultEngineReservedPrefix)} {}

void EventKeyValidator::SetEngineReservedPrefix(std::string prefix) { prohibitedPrefixes_[3] = std::move(prefix); }

Validation EventKeyValidator::ValidateName(std::string_view name) const {
  Validation result;
  std::string& out = result.validName;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char c = name[i];
    if (IsReplacedByUnderscore(c)) {
      out += '_';
      result.errors.push_back(std::string("Wrong char:") + c);
      ++i;
    } else if (IsValidChar(c)) {
      out += c;
      ++i;
    } else {
      size_t n = SequenceLength(name, i);
      result.errors.push_back("Wrong char:" + std::string(name.substr(i, n)));
      i += n;
    }
  }
  for (const std::string& prefix : prohibitedPrefixes_) {
    // The empty test is needed because every string starts with "", so an empty engine prefix
    // would put an X before each name.
    if (!prefix.empty() && out.starts_with(prefix)) {
      out.insert(out.begin(), 'X');
      result.errors.push_back("Invalid prefix:" + prefix);
    }
  }
  if (out.empty()) {
    out = "Invalid";
    result.errors.emplace_back("Name is empty");
  } else if (out.size() > MaxLength) {
    // The length includes an added X, so a reserved name of exactly 40 characters loses its last
    // one. Only ASCII is left here, so the cut cannot split a character.
    out.resize(MaxLength);
    result.errors.emplace_back("Name is too long");
  }
  return result;
}

}  // namespace Tidekit::Analytics
