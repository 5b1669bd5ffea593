/*
 * Parses command-line options straight into the caller's variables. The Add methods store each
 * option with a target or an apply function; Parse looks up each argument, writes its value, and
 * runs the checks last. The first problem ends parsing, and values written before it stay. Targets
 * must therefore outlive the parser's use.
 */
#include "platform/headless/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace platform {

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

void CommandLine::AddFlag(std::string name, std::string help, bool* target) {
  // The non-null target is what marks an option as a flag for Parse; value options store null
  // there.
  options_.push_back({std::move(name), {}, std::move(help), target, {}});
}

void CommandLine::AddValue(std::string name, std::string valueName, std::string help, Apply apply) {
  options_.push_back({std::move(name), std::move(valueName), std::move(help), nullptr, std::move(apply)});
}

void CommandLine::AddString(std::string name, std::string valueName, std::string help, std::string* target) {
  // Copied before `name` is moved away, because the error messages still need it.
  std::string label = name;
  AddValue(std::move(name), std::move(valueName), std::move(help), [target, label](std::string_view v) -> std::string {
    if (v.empty()) return label + " needs a non-empty value";
    *target = std::string(v);
    return {};
  });
}

void CommandLine::AddInt(std::string name, std::string valueName, std::string help, int* target, int min, int max) {
  std::string label = name;
  AddValue(std::move(name), std::move(valueName), std::move(help),
           [target, label, min, max](std::string_view v) -> std::string {
             // Parsed as 64 bits so that a number too big for int reaches the range check:
             // 3000000000 is reported as out of range instead of being cut down.
             int64_t n = 0;
             if (!ParseInt64(v, n)) return label + " needs a whole number, not '" + std::string(v) + "'";
             if (n < min || n > max)
               return label + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ", not " +
                      std::string(v);
             *target = static_cast<int>(n);
             return {};
           });
}

void CommandLine::AddUInt64(std::string name, std::string valueName, std::string help, uint64_t* target) {
  std::string label = name;
  AddValue(std::move(name), std::move(valueName), std::move(help), [target, label](std::string_view v) -> std::string {
    uint64_t n = 0;
    if (!ParseUInt64(v, n)) return label + " needs a non-negative whole number, not '" + std::string(v) + "'";
    *target = n;
    return {};
  });
}

bool CommandLine::ParseInt64(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so the end is checked too: "12x" reads
  // 12 but fails. `out` may already be changed when this returns false.
  return ec == std::errc() && end == text.data() + text.size();
}

bool CommandLine::ParseUInt64(std::string_view text, uint64_t& out) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

const CommandLine::Option* CommandLine::Find(std::string_view name) const {
  // With duplicate names the first one added wins. The pointer leads into the vector, so adding an
  // option can invalidate it.
  auto it = std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.name == name; });
  return it == options_.end() ? nullptr : &*it;
}

ParseResult CommandLine::Parse(int argc, const char* const* argv) const {
  std::vector<std::string> args;
  // Starts at 1 to skip the program's own name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

ParseResult CommandLine::Parse(const std::vector<std::string>& args) const {
  auto error = [&](std::string text) {
    return ParseResult{ParseResult::Outcome::Error, program_ + ": " + text + " (try --help)"};
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Help wins over errors in later arguments and skips the checks, but options before it have
    // already been applied.
    if (arg == "--help" || arg == "-h") return {ParseResult::Outcome::Help, HelpText()};
    // The length test also refuses a bare "--", which names no option.
    if (arg.size() < 3 || arg.substr(0, 2) != "--") return error("unexpected argument '" + std::string(arg) + "'");
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits at the first equals sign, so "--a=b=c" gives the value "b=c".
    if (auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const Option* option = Find(name);
    if (!option) return error("unknown option '" + std::string(name) + "'");
    if (option->flag) {
      // "--flag=" is refused too: the optional tells an empty inline value from none.
      if (inlineValue) return error(std::string(name) + " takes no value");
      *option->flag = true;
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, so "-5" can be a value. Advancing `i`
      // keeps it from being parsed as an option.
      value = args[++i];
    } else {
      return error(std::string(name) + " needs a value (" + option->valueName + ")");
    }
    if (std::string problem = option->apply(value); !problem.empty()) return error(problem);
  }
  // Run after all arguments, so a check sees the final values whatever order the options came in.
  for (const Check& check : checks_)
    if (std::string problem = check(); !problem.empty()) return error(problem);
  return {};
}

std::string CommandLine::HelpText() const {
  std::string out = "usage: " + program_ + " [options]\n" + summary_ + "\n\noptions:\n";
  std::vector<std::pair<std::string, std::string>> rows;
  rows.emplace_back("--help", "show this help and exit");
  for (const Option& o : options_) rows.emplace_back(o.valueName.empty() ? o.name : o.name + " " + o.valueName, o.help);
  size_t width = 0;
  // The longest left column sets the width. With a width of 12, "--help" is followed by 12 - 6 + 2
  // = 8 spaces.
  for (auto& [left, help] : rows) width = std::max(width, left.size());
  for (auto& [left, help] : rows) out += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
  out += "\nexit codes: 0 done, 1 the run failed, 2 bad arguments\n";
  return out;
}

}  // namespace platform
