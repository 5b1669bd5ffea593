/*
 * Passes each message to the attached sinks and implements the console, memory and rotating-file
 * ones. The list of sinks lives in one shared state behind a mutex; Log::Write copies the list
 * under that lock and calls the sinks after releasing it. The file and capture sinks therefore
 * guard their own data with their own mutex, and the console relies on an atomic level.
 * ScopedLogCapture builds on AddSink and RemoveSink to listen for the length of a scope.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/FrameProfile.h"

namespace engine {
namespace {

// The console is held apart from the list as well, so it outlives being detached and UseConsole
// can attach the same object again.
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<ConsoleSink> console = std::make_shared<ConsoleSink>();
  LogState() { sinks.push_back(console); }
};

LogState& State() {
  // Built on first use, so logging works even from another file's static initialisers, and C++
  // makes that first call thread-safe.
  static LogState state;
  return state;
}

// "2026-12-25 08:59:01.123 W " before each line of the log file.
std::string LogFileStamp(LogLevel level) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Seconds and milliseconds come from the same clock reading, so they cannot straddle a second's
  // change.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // The reentrant form is needed because Write stamps a line before it takes the sink's lock.
  localtime_r(&t, &tm);
  char buf[40];
  const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  // Indexed by the level's value, so the order must follow LogLevel.
  static constexpr char kLetters[] = {'D', 'I', 'W', 'E'};
  std::snprintf(buf + n, sizeof buf - n, ".%03d %c ", static_cast<int>(ms), kLetters[static_cast<int>(level)]);
  return buf;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
  // Compares with the names LogLevelName gives, exactly and with case: "warning" parses, "Warning"
  // and "warn" do not. A new level must be added to this list too.
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LogLevelName(level)) return level;
  return std::nullopt;
}

void ConsoleSink::Write(LogLevel level, std::string_view message) {
  if (level < minLevel_.load(std::memory_order_relaxed)) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a zero byte, so the length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void CaptureSink::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(message)});
}

std::vector<LogEntry> CaptureSink::Entries() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can walk it while other threads go on
  // logging.
  return entries_;
}

std::vector<std::string> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.message);
  return out;
}

bool CaptureSink::Contains(std::string_view line) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == line; });
}

int CaptureSink::CountContaining(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.message.find(fragment) != std::string::npos;
  }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::shared_ptr<RotatingFileSink> RotatingFileSink::Open(const std::string& path, int64_t maxBytes,
                                                         std::string* error) {
  namespace fs = std::filesystem;
  // Each directory made on the way is the user's alone.
  const fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::path partial;
    // Builds the path piece by piece: for "a/b/log.txt" it checks or makes "a", then "a/b".
    // Directories that exist already keep their mode.
    for (const fs::path& piece : dir) {
      partial /= piece;
      if (fs::is_directory(partial, ec)) continue;
      // EEXIST is no failure, since another process may make the directory between the check and
      // this call.
      if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot make " + partial.string() + ": " + std::strerror(errno);
        return nullptr;
      }
    }
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  // An existing file is appended to, so its present size counts towards the limit.
  const int64_t size = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  // Limits under 1024 bytes are raised to 1024. The constructor is private, which rules out
  // make_shared.
  return std::shared_ptr<RotatingFileSink>(new RotatingFileSink(path, std::max<int64_t>(maxBytes, 1024), fd, size));
}

RotatingFileSink::RotatingFileSink(std::string path, int64_t maxBytes, int fd, int64_t size)
    : path_(std::move(path)), maxBytes_(maxBytes), fd_(fd), size_(size) {}

RotatingFileSink::~RotatingFileSink() {
  if (fd_ >= 0) ::close(fd_);
}

// The caller must hold mutex_. The descriptor is closed first because it would follow the renamed
// file, and if the new file cannot be opened fd_ turns negative, which Write and the destructor
// check for.
void RotatingFileSink::RotateLocked() {
  ::close(fd_);
  const std::string previous = path_ + ".1";
  ::rename(path_.c_str(), previous.c_str());
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  size_ = 0;
}

void RotatingFileSink::Write(LogLevel level, std::string_view message) {
  std::string line = LogFileStamp(level);
  line.append(message);
  line.push_back('\n');
  std::lock_guard lock(mutex_);
  // With a limit of 1024, 1000 bytes in the file and a line of 30, the line goes to a new file. An
  // empty file is never rotated, so a line longer than the limit is still written, alone at the
  // start.
  if (size_ > 0 && size_ + static_cast<int64_t>(line.size()) > maxBytes_) RotateLocked();
  if (fd_ < 0) return;
  // If only 10 of 30 bytes fit after 1000, the file is cut back to 1000. Should the cut fail, the
  // 10 are counted so size_ still covers them.
  const ssize_t n = ::write(fd_, line.data(), line.size());
  if (n == static_cast<ssize_t>(line.size())) {
    size_ += n;
  } else if (n > 0) {
    // A full disk: the line is kept whole or not at all.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) size_ += n;
  }
}

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  ProfileScope profiled(ProfilePhase::Logs);
  auto& s = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    // Writing from a copy lets a sink log, or add and remove sinks, without deadlocking on this
    // mutex. The copied pointers keep a sink alive if it is removed meanwhile, though it may still
    // receive this message.
    sinks = s.sinks;
  }
  for (auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Duplicates are not checked: a sink added twice gets each line twice, and RemoveSink takes out
  // both.
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::ClearSinks() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
}

void Log::UseConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto it = std::find(s.sinks.begin(), s.sinks.end(), s.console);
  if (on && it == s.sinks.end()) s.sinks.push_back(s.console);
  if (!on && it != s.sinks.end()) s.sinks.erase(it);
}

// Needs no lock, as the console pointer is set once and the level is atomic. The level also holds
// while the console is detached.
void Log::SetConsoleLevel(LogLevel level) { State().console->SetMinLevel(level); }

// The capture joins the sinks already attached, which go on receiving the same lines.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) { Log::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

}  // namespace engine
