#pragma once
// Runs of the built programs for the end-to-end tests that treat velmora as
// a player's machine does: each run is its own process with its own output
// files, several run side by side, and a run that outlives its limit is
// killed (a hang guard, so a stuck run fails the test instead of the suite).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2eproc {

/// The velmora executable of this build.
inline std::string VelmoraBinary() { return VELMORA_BINARY_DIR "/bin/velmora"; }
inline std::string PrefsBinary() { return VELMORA_BINARY_DIR "/bin/velmora-prefs"; }

struct Command {
  std::vector<std::string> argv;
  /// "NAME=value" entries laid over the test's own environment.
  std::vector<std::string> env;
  /// Where its standard output and error go (`<outputs>.out`, `<outputs>.err`).
  std::string outputs;
};

struct Outcome {
  bool started = false;
  bool exited = false;  ///< ended by itself (not killed, not by a signal)
  int exitCode = -1;
  int signal = 0;
  bool killed = false;  ///< outlived its limit
  double seconds = 0;   ///< wall time until it ended
  std::string out;
  std::string err;

  [[nodiscard]] std::string Describe() const {
    std::ostringstream s;
    if (!started) return "did not start";
    if (killed) s << "killed after " << seconds << " s; ";
    if (exited)
      s << "exit " << exitCode;
    else
      s << "signal " << signal;
    s << "\n--- stdout\n"
      << out << "--- stderr (last 4000 bytes)\n"
      << (err.size() > 4000 ? err.substr(err.size() - 4000) : err);
    return s.str();
  }
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Runs every command at once and waits for all; a command still running
/// after `limitSeconds` is killed.
inline std::vector<Outcome> RunSideBySide(const std::vector<Command>& commands, double limitSeconds) {
  using Clock = std::chrono::steady_clock;
  std::vector<Outcome> outcomes(commands.size());
  std::vector<pid_t> pids(commands.size(), -1);
  const auto start = Clock::now();
  for (size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
    for (const std::string& extra : c.env) {
      const std::string name = extra.substr(0, extra.find('=') + 1);
      std::erase_if(envText, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      envText.push_back(extra);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (c.outputs + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (c.outputs + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      pids[i] = pid;
      outcomes[i].started = true;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  size_t running = 0;
  for (pid_t p : pids) running += p > 0 ? 1 : 0;
  while (running > 0) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    for (size_t i = 0; i < pids.size(); ++i) {
      if (pids[i] <= 0) continue;
      int status = 0;
      if (waitpid(pids[i], &status, WNOHANG) == pids[i]) {
        outcomes[i].seconds = elapsed;
        outcomes[i].exited = WIFEXITED(status);
        outcomes[i].exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcomes[i].signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        pids[i] = -1;
        --running;
      } else if (elapsed > limitSeconds && !outcomes[i].killed) {
        outcomes[i].killed = true;
        kill(pids[i], SIGKILL);
      }
    }
    if (running > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    outcomes[i].out = ReadAll(commands[i].outputs + ".out");
    outcomes[i].err = ReadAll(commands[i].outputs + ".err");
  }
  return outcomes;
}

/// A fresh directory under the temporary directory.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(templ.data()) == nullptr) return {};
  return templ;
}

/// The lines of `text` that begin with "stage ".
inline std::vector<std::string> StageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("stage ", 0) == 0) lines.push_back(l);
  return lines;
}

}  // namespace e2eproc
