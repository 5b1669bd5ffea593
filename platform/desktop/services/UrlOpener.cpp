/*
 * Runs helper programs as child processes and uses them to open links. OpenURL checks the scheme
 * first, then whether launching is on, then the desktop's handler for market and mailto links, and
 * only then spawns the opener; past the scheme check, each outcome goes through Record. RunAndRead
 * and SpawnDetached both start children through Spawn, but the first reads the output and waits,
 * while the second leaves the wait to a thread.
 */
#include "platform/desktop/services/UrlOpener.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/Log.h"
#include "sdk/platform/ServiceSlot.h"

extern char** environ;

namespace Tidekit::Desktop {
namespace {

/// argv for posix_spawn: the program, then each argument, then null.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  // The pointers lead into `program` and `args`, so both must outlive the vector. The const_cast
  // is there because posix_spawn takes non-const char pointers.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

/// Spawns with stdin from /dev/null, stdout to `stdoutFd` (or /dev/null
/// when -1) and stderr to /dev/null. `closeInChild` is closed in the child.
bool Spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd, int closeInChild,
           pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) {
    // The copy made by dup2 does not inherit close-on-exec, so the child's stdout survives the
    // exec while the pipe's own descriptors are closed by it.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
  std::vector<char*> argv = Argv(program, args);
  // posix_spawnp searches PATH when the name has no slash. It returns the error number itself, so
  // zero means the child was started.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 0x7f can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::optional<std::string> RunAndRead(const std::string& program, const std::vector<std::string>& args,
                                      double timeoutSeconds) {
  int fds[2];
  // Close-on-exec keeps a child spawned on another thread from inheriting the write end, which
  // would hold back end of file here.
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = 0;
  const bool started = Spawn(program, args, fds[1], fds[0], pid);
  // The parent must drop its write end before reading, or the read below would never see end of
  // file.
  close(fds[1]);
  if (!started) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  bool timedOut = false;
  // One deadline covers the whole loop, so a child that writes a little at a time cannot stretch
  // the limit.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // Both a poll timeout and an interrupted poll go back to the deadline check, which decides
    // whether to go on.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[512];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    // Output past the cap is still read, then dropped, so the child does not block on a full pipe.
    // The size is tested before appending, so the result can reach 65535 + 512 = 66047 bytes.
    if (out.size() < 64 * 1024) out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // The kill comes before waitpid, which would otherwise wait for a child that is still running.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
  pid_t pid = 0;
  if (!Spawn(program, args, -1, -1, pid)) return false;
  // Collect the child's exit so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

UrlOpener::UrlOpener(UrlOpenerOptions options, const engine::Clock& clock)
    : options_(std::move(options)), clock_(clock) {}

std::shared_ptr<UrlOpener> UrlOpener::Install(UrlOpenerOptions options, const engine::Clock& clock) {
  auto opener = std::make_shared<UrlOpener>(std::move(options), clock);
  Platform::ServiceSlot<Platform::IUrlOpener>::Install(opener);
  return opener;
}

std::string UrlOpener::AllowedScheme(const std::string& url, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return std::string();
  };
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return refuse("the link holds a control character");
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return refuse("the link has no scheme");
  const std::string scheme = Lower(url.substr(0, colon));
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return refuse("the link has no scheme");
  if (scheme == "http" || scheme == "https") {
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return refuse("the web link has no host");
    return scheme;
  }
  if (scheme == "market" || scheme == "mailto") return scheme;
  return refuse("links of this kind are not opened");
}

bool UrlOpener::HasHandler(const std::string& scheme) const {
  // A missing program, a non-zero exit and a timeout all count as no handler. The caller can be
  // held up for about three seconds.
  auto out = RunAndRead(options_.mimeQuery, {"query", "default", "x-scheme-handler/" + scheme}, 3.0);
  return out && !Trim(*out).empty();
}

void UrlOpener::Record(const std::string& url, bool handedOn, const std::string& note) {
  if (options_.dataDir.empty()) return;
  nlohmann::json line{{"url", url}, {"opened", handedOn}, {"note", note}, {"time", clock_.Now().FormatIso()}};
  // The lock spans creating the directory and appending, so threads sharing this opener write
  // their records one after another.
  std::lock_guard lock(recordMutex_);
  engine::files::CreateDirectories(options_.dataDir);
  (void)engine::files::AppendWhole(engine::files::Join(options_.dataDir, RecordFileName), line.dump() + "\n");
}

bool UrlOpener::OpenURL(const std::string& url) {
  std::string why;
  const std::string scheme = AllowedScheme(url, &why);
  if (scheme.empty()) {
    // The refused text is not echoed: it may hold anything.
    engine::Log::Warning("UrlOpener: refused to open a link: " + why);
    return false;
  }
  // A link that is only recorded still returns true: the request was accepted, though nothing
  // opened.
  if (!options_.launch) {
    engine::Log::Info("UrlOpener: not launching anything in this run; recorded " + url);
    Record(url, false, "not launched");
    return true;
  }
  if ((scheme == "market" || scheme == "mailto") && !HasHandler(scheme)) {
    engine::Log::Info("UrlOpener: this desktop has no handler for " + scheme + ": links; recorded " + url);
    Record(url, false, "no handler for " + scheme);
    return true;
  }
  // Success means that the opener process started. Its exit status is collected later and not
  // looked at.
  if (!SpawnDetached(options_.opener, {url})) {
    engine::Log::Warning("UrlOpener: could not start " + options_.opener + "; recorded " + url);
    Record(url, false, "could not start " + options_.opener);
    return false;
  }
  engine::Log::Info("UrlOpener: opened " + url);
  Record(url, true, options_.opener);
  return true;
}

}  // namespace Tidekit::Desktop
