#pragma once
// FileWriter: one background thread that replaces files atomically (as
// files::WriteFileAtomic: temporary file, fsync, rename, directory fsync),
// so the thread that hands a file over never waits for the disk.
//
// Guarantees:
// - Writes land in the order they were handed over, across all files.
// - Last wins: a write that has not started yet is replaced by a newer write
//   of the same file handed over right after it, so a burst of saves costs
//   one disk write and the file still only ever holds whole snapshots.
// - Flush() and FlushPath() wait until what was handed over before the call
//   is on disk (or has failed); after them a crash loses nothing of it.
// - Reads and direct writes through engine::files (ReadFile, Exists,
//   WriteFileAtomic) first wait for the queued writes of that file, so the
//   process always sees its own writes.
// - A write error is told to the write's `done` callback (on the writer
//   thread), never dropped.
//
// The shared writer is stopped at process exit after writing everything
// queued; writes handed over after that are done at once on the caller's
// thread. A process forked from one with a running writer must exec before
// it writes files.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::files {

class FileWriter {
 public:
  /// How a write ended; called on the writer thread (or the caller's, once stopped).
  using Done = std::function<void(bool ok, const std::string& error)>;
  /// Makes the file's bytes on the writer thread (for example encrypting a
  /// snapshot); false with `error` set when it cannot.
  using Producer = std::function<bool(std::string& bytes, std::string& error)>;

  struct Stats {
    uint64_t handed = 0;     ///< writes handed over
    uint64_t written = 0;    ///< writes that reached the disk
    uint64_t failed = 0;     ///< writes that failed
    uint64_t coalesced = 0;  ///< writes replaced by a newer one before they started
  };

  FileWriter() = default;
  /// Writes everything queued, then stops the thread.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  /// The process's writer (made on first use).
  [[nodiscard]] static FileWriter& Shared();
  /// The shared writer when one has been made, else null (no waiting needed).
  [[nodiscard]] static FileWriter* SharedIfMade();

  /// Hands over a replacement of `path`; returns its ticket.
  uint64_t Write(std::string path, std::string bytes, Done done = {});
  uint64_t Write(std::string path, Producer produce, Done done = {});

  /// Waits until every write handed over before the call has ended.
  void Flush();
  /// Waits until the writes of `path` handed over before the call have ended.
  void FlushPath(const std::string& path);
  /// Writes what is queued and stops the thread; later writes run at once.
  void Stop();

  [[nodiscard]] Stats stats() const;
  /// True on the writer's own thread.
  [[nodiscard]] bool OnWriterThread() const;

 private:
  struct Job {
    uint64_t ticket;
    std::string path;
    Producer produce;
    std::vector<Done> done;
  };
  uint64_t Enqueue(std::string path, Producer produce, Done done);
  void WaitForTicket(std::unique_lock<std::mutex>& lock, uint64_t ticket);
  void Loop();
  void Run(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable landed_;
  std::deque<Job> queue_;         // guarded by mutex_
  const Job* running_ = nullptr;  // guarded by mutex_
  uint64_t lastTicket_ = 0;       // guarded by mutex_
  uint64_t endedTicket_ = 0;      // guarded by mutex_: every ticket up to it has ended
  bool stopping_ = false;         // guarded by mutex_
  bool stopped_ = false;          // guarded by mutex_
  Stats stats_;                   // guarded by mutex_
  std::thread::id writerId_;      // guarded by mutex_
  std::thread thread_;            // started on the first write
};

}  // namespace engine::files
