#pragma once
// Runs standard tools (python3 with hashlib, the openssl command) beside the
// store's code, so the store's format is checked by an independent
// implementation. Secrets reach the tools through the environment only.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace Tidekit::testing {

inline bool HaveStandardTools() {
  return std::system("command -v python3 >/dev/null 2>&1 && command -v openssl >/dev/null 2>&1") == 0;
}

/// Runs `command` with `env` added to the environment; its standard output,
/// or nothing when it failed.
inline std::optional<std::string> RunTool(const std::string& command, const std::map<std::string, std::string>& env) {
  for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int status = pclose(pipe);
  for (const auto& [k, v] : env) unsetenv(k.c_str());
  if (status != 0) return std::nullopt;
  return out;
}

}  // namespace Tidekit::testing
