#pragma once
// EventKeyValidator: normalises event and parameter names to the naming
// rules of the analytics services. A name keeps only letters, digits and
// '_' ('.', '-', '+' and space become '_', anything else is dropped), may
// not begin with a reserved prefix (an "X" is put in front), may not be
// empty (it becomes "Invalid") and is cut to 40 characters. Each change is
// reported as a message; nothing is logged or thrown.
//
//   "stage.clear" -> "stage_clear"   (Wrong char:.)
//   "firebase_open" -> "Xfirebase_open" (Invalid prefix:firebase_)
//   "a#b" -> "ab", "###" -> "Invalid"
#include <string>
#include <string_view>
#include <vector>

namespace Tidekit::Analytics {

/// The outcome of validating one name.
struct Validation {
  std::vector<std::string> errors;
  std::string validName;

  [[nodiscard]] bool HasError() const { return !errors.empty(); }
  /// The messages joined with "\n".
  [[nodiscard]] std::string ToString() const;
};

class EventKeyValidator {
 public:
  static constexpr size_t MaxLength = 40;
  /// Reserved prefix of the engine's own analytics service, the fourth
  /// prohibited prefix unless the deployment sets another.
  static constexpr std::string_view kDefaultEngineReservedPrefix = "engine_";

  /// The one instance, made on first use.
  [[nodiscard]] static EventKeyValidator& Instance();
  [[nodiscard]] static Validation Validate(std::string_view name) { return Instance().ValidateName(name); }
  [[nodiscard]] static Validation ValidateWithoutAssertion(std::string_view name) {
    return Instance().ValidateName(name);
  }

  [[nodiscard]] Validation ValidateName(std::string_view name) const;

  /// Prefixes tested in order: "firebase_", "google_", "ga_", then the
  /// engine service's reserved prefix.
  [[nodiscard]] const std::vector<std::string>& prohibitedPrefixes() const { return prohibitedPrefixes_; }
  /// Replaces the fourth prefix (a deployment setting). Keys made before
  /// keep the names they were given.
  void SetEngineReservedPrefix(std::string prefix);

 private:
  EventKeyValidator();
  std::vector<std::string> prohibitedPrefixes_;
};

}  // namespace Tidekit::Analytics
