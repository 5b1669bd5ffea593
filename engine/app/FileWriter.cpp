#include "engine/app/FileWriter.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include "engine/app/Files.h"

namespace engine::files {
namespace {

std::atomic<FileWriter*> gSharedWriter{nullptr};

void StopSharedWriterAtExit() {
  if (FileWriter* w = gSharedWriter.load()) w->Stop();
}

}  // namespace

FileWriter& FileWriter::Shared() {
  // Never destroyed: objects destroyed at exit (a store's destructor) may
  // still hand over writes, which then run at once.
  static FileWriter* writer = [] {
    auto* w = new FileWriter();
    gSharedWriter.store(w);
    std::atexit(StopSharedWriterAtExit);
    return w;
  }();
  return *writer;
}

FileWriter* FileWriter::SharedIfMade() { return gSharedWriter.load(); }

FileWriter::~FileWriter() { Stop(); }

uint64_t FileWriter::Write(std::string path, std::string bytes, Done done) {
  return Enqueue(
      std::move(path),
      [b = std::move(bytes)](std::string& out, std::string&) mutable {
        out = std::move(b);
        return true;
      },
      std::move(done));
}

uint64_t FileWriter::Write(std::string path, Producer produce, Done done) {
  return Enqueue(std::move(path), std::move(produce), std::move(done));
}

uint64_t FileWriter::Enqueue(std::string path, Producer produce, Done done) {
  std::unique_lock lock(mutex_);
  const uint64_t ticket = ++lastTicket_;
  ++stats_.handed;
  if (stopping_) {
    // Once stopping (the process's end began): write now, on this thread, behind
    // anything another thread may still be writing.
    Job job{ticket, std::move(path), std::move(produce), {}};
    if (done) job.done.push_back(std::move(done));
    WaitForTicket(lock, ticket - 1);
    lock.unlock();
    Run(job);
    lock.lock();
    endedTicket_ = std::max(endedTicket_, ticket);
    landed_.notify_all();
    return ticket;
  }
  // The newest queued write of the same file, not started yet, takes the
  // newer content: it is the last in the queue, so no other file's write
  // is overtaken and the order of states on disk is kept.
  if (!queue_.empty() && queue_.back().path == path) {
    Job& tail = queue_.back();
    tail.ticket = ticket;
    tail.produce = std::move(produce);
    if (done) tail.done.push_back(std::move(done));
    ++stats_.coalesced;
    return ticket;
  }
  Job job{ticket, std::move(path), std::move(produce), {}};
  if (done) job.done.push_back(std::move(done));
  queue_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  lock.unlock();
  work_.notify_one();
  return ticket;
}

void FileWriter::WaitForTicket(std::unique_lock<std::mutex>& lock, uint64_t ticket) {
  landed_.wait(lock, [&] { return endedTicket_ >= ticket; });
}

void FileWriter::Flush() {
  std::unique_lock lock(mutex_);
  if (std::this_thread::get_id() == writerId_) return;
  WaitForTicket(lock, lastTicket_);
}

void FileWriter::FlushPath(const std::string& path) {
  std::unique_lock lock(mutex_);
  if (std::this_thread::get_id() == writerId_) return;
  uint64_t ticket = 0;
  if (running_ && running_->path == path) ticket = running_->ticket;
  for (const Job& job : queue_)
    if (job.path == path) ticket = job.ticket;
  if (ticket > 0) WaitForTicket(lock, ticket);
}

void FileWriter::Stop() {
  std::thread thread;
  {
    std::unique_lock lock(mutex_);
    if (stopped_ || std::this_thread::get_id() == writerId_) return;
    stopping_ = true;
    thread = std::move(thread_);
  }
  work_.notify_all();
  if (thread.joinable()) thread.join();
  std::lock_guard lock(mutex_);
  stopped_ = true;
}

FileWriter::Stats FileWriter::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

bool FileWriter::OnWriterThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == writerId_;
}

void FileWriter::Loop() {
  std::unique_lock lock(mutex_);
  writerId_ = std::this_thread::get_id();
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) {  // stopping, and everything is written
      writerId_ = {};
      return;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_ = &job;
    lock.unlock();
    Run(job);
    lock.lock();
    running_ = nullptr;
    endedTicket_ = job.ticket;
    landed_.notify_all();
  }
}

void FileWriter::Run(Job& job) {
  std::string bytes;
  std::string error;
  bool ok = job.produce(bytes, error) && WriteFileAtomicUnqueued(job.path, bytes, &error);
  {
    std::lock_guard lock(mutex_);
    ++(ok ? stats_.written : stats_.failed);
  }
  for (auto& done : job.done)
    if (done) done(ok, error);
}

}  // namespace engine::files
