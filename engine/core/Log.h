#pragma once
// The engine's log: every message of the system goes through here, to every
// sink that is attached. Tests attach a CaptureSink and read the exact lines;
// the executables attach a RotatingFileSink in the data directory and keep
// the console for what a person at the terminal needs to see.
// Thread-safe: SDK services log from their own threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// "debug", "info", "warning", "error".
[[nodiscard]] std::string_view LogLevelName(LogLevel level);
[[nodiscard]] std::optional<LogLevel> ParseLogLevel(std::string_view name);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// Prints to stderr with a level prefix on warnings and errors; lines below
/// its level are dropped.
class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override;
  void SetMinLevel(LogLevel level) { minLevel_.store(level); }
  [[nodiscard]] LogLevel minLevel() const { return minLevel_.load(); }

 private:
  std::atomic<LogLevel> minLevel_{LogLevel::Debug};
};

/// Appends every line, stamped with the wall-clock time and its level, to a
/// file. When the file would grow past `maxBytes` it is renamed to
/// "<path>.1" (replacing the one before) and a new file is begun, so at most
/// two files of about `maxBytes` are kept. The directory is made 0700 and
/// the files 0600: a log may say where the player's data lives. Each line is
/// one write() on an O_APPEND descriptor, so lines from several threads or a
/// crash never interleave or tear.
class RotatingFileSink final : public LogSink {
 public:
  static constexpr int64_t kDefaultMaxBytes = 2 * 1024 * 1024;

  /// Opens (creating the directory if needed) or fails with the reason in
  /// `error` and returns nullptr.
  static std::shared_ptr<RotatingFileSink> Open(const std::string& path, int64_t maxBytes, std::string* error);
  ~RotatingFileSink() override;
  RotatingFileSink(const RotatingFileSink&) = delete;
  RotatingFileSink& operator=(const RotatingFileSink&) = delete;

  void Write(LogLevel level, std::string_view message) override;
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  RotatingFileSink(std::string path, int64_t maxBytes, int fd, int64_t size);
  void RotateLocked();

  std::mutex mutex_;
  std::string path_;
  int64_t maxBytes_;
  int fd_;
  int64_t size_;
};

/// Keeps every line in memory, for tests.
class CaptureSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override;
  [[nodiscard]] std::vector<LogEntry> Entries() const;
  [[nodiscard]] std::vector<std::string> Lines() const;
  /// True when some line equals `line` exactly.
  [[nodiscard]] bool Contains(std::string_view line) const;
  /// Number of lines that contain `fragment`.
  [[nodiscard]] int CountContaining(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  /// Detaches every sink, the console one included.
  static void ClearSinks();
  /// Attaches the console sink unless it is attached already.
  static void UseConsole(bool on);
  /// The console's threshold (everything by default; the game's executable
  /// shows warnings and errors unless asked for more).
  static void SetConsoleLevel(LogLevel level);
};

/// Attaches a capturing sink for its lifetime.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureSink& sink() { return *sink_; }
  const CaptureSink* operator->() const { return sink_.get(); }

 private:
  std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
