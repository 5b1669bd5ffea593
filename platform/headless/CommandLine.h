#pragma once
// CommandLine: a small option parser for the executables. Each option is
// registered with its help line and what it does to the caller's options
// struct; Parse walks argv once and reports the first mistake in words.
// Accepts "--name value" and "--name=value"; "--help" is always there.
// Each layer (the platform's run options, the game's own) adds its options
// to the same parser before it runs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ParseResult {
  enum class Outcome { Run, Help, Error };
  Outcome outcome = Outcome::Run;
  /// The help text (Help) or what was wrong (Error).
  std::string message;
  /// 0 to go on or after --help, 2 on bad arguments.
  [[nodiscard]] int exitCode() const { return outcome == Outcome::Error ? 2 : 0; }
  [[nodiscard]] bool shouldRun() const { return outcome == Outcome::Run; }
};

class CommandLine {
 public:
  /// Applies a value; returns an error text, or empty when the value is good.
  using Apply = std::function<std::string(std::string_view value)>;
  /// Checks the options together after every argument was read; returns an
  /// error text or empty.
  using Check = std::function<std::string()>;

  CommandLine(std::string program, std::string summary);

  void AddFlag(std::string name, std::string help, bool* target);
  void AddValue(std::string name, std::string valueName, std::string help, Apply apply);
  void AddString(std::string name, std::string valueName, std::string help, std::string* target);
  /// An integer in [min, max].
  void AddInt(std::string name, std::string valueName, std::string help, int* target, int min, int max);
  void AddUInt64(std::string name, std::string valueName, std::string help, uint64_t* target);
  void AddCheck(Check check) { checks_.push_back(std::move(check)); }

  /// `argv[0]` is the program and is skipped.
  [[nodiscard]] ParseResult Parse(int argc, const char* const* argv) const;
  [[nodiscard]] ParseResult Parse(const std::vector<std::string>& args) const;
  [[nodiscard]] std::string HelpText() const;

  /// Whole-text integer parsing shared with option handlers.
  [[nodiscard]] static bool ParseInt64(std::string_view text, int64_t& out);
  [[nodiscard]] static bool ParseUInt64(std::string_view text, uint64_t& out);

 private:
  struct Option {
    std::string name;       // with the leading dashes
    std::string valueName;  // empty for a flag
    std::string help;
    bool* flag = nullptr;
    Apply apply;
  };
  [[nodiscard]] const Option* Find(std::string_view name) const;

  std::string program_;
  std::string summary_;
  std::vector<Option> options_;
  std::vector<Check> checks_;
};

}  // namespace platform
