#pragma once
// The engine's log: every message of the system goes through here, to every
// sink that is attached. Tests attach a CaptureSink and read the exact lines.
// Thread-safe: SDK services log from their own threads.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// Prints to stderr with a level prefix on warnings and errors.
class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override;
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
