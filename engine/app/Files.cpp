/*
 * Reads, replaces, appends to and sets aside whole files, reporting failure through return values
 * and an error text. A replacement is written to a temporary file, synced and renamed over the
 * target, so a reader finds either the old content or the new. WriteFileAtomic, ReadFile, SetAside
 * and Exists first wait for the shared FileWriter's queued writes of the same path. The writer
 * itself calls WriteFileAtomicUnqueued, which skips that wait.
 */
#include "engine/app/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/app/FileWriter.h"
#include "engine/core/Log.h"

namespace engine::files {
namespace {

// Returns false in every case, so a failing caller can return the call itself. The reason comes
// from errno as it stands on entry.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

std::atomic<unsigned> gTempCounter{0};

/// Waits for the shared writer's queued writes of `path`, so what this
/// process handed over is what it reads or replaces.
void AwaitQueuedWrites(const std::string& path) {
  // On the writer's own thread FlushPath returns at once, so a job's callback may use these
  // functions without waiting for itself.
  if (FileWriter* writer = FileWriter::SharedIfMade()) writer->FlushPath(path);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
  AwaitQueuedWrites(path);
  return WriteFileAtomicUnqueued(path, bytes, error);
}

bool WriteFileAtomicUnqueued(const std::string& path, const std::string& bytes, std::string* error) {
  std::filesystem::path target(path);
  std::filesystem::path dir = target.parent_path();
  if (!dir.empty()) CreateDirectories(dir.string());
  // The pid separates processes and the counter separates writes within one: the third write of
  // "a.json" by pid 412 uses "a.json.tmp.412.2". The temporary file sits beside its target because
  // rename cannot cross file systems.
  std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(gTempCounter.fetch_add(1));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, "cannot create " + tmp);
  const char* p = bytes.data();
  size_t left = bytes.size();
  // A single write may take only part of the bytes, so the loop continues from where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return Fail(error, "cannot write " + tmp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename; otherwise a crash could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(error, "cannot flush " + tmp);
  }
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return Fail(error, "cannot replace " + path);
  }
  // Syncing the directory makes the rename itself durable. This is best effort: the content is
  // already in place, so the result stays true.
  std::string dirPath = dir.empty() ? "." : dir.string();
  int dfd = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::string error;
  return ReadFile(path, error);
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  error.clear();
  AwaitQueuedWrites(path);
  // O_NONBLOCK: a FIFO put in the way does not hang the read (no effect on files).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file leaves `error` empty, which lets the caller tell "not there" from "there but
    // unreadable".
    if (errno != ENOENT && errno != ENOTDIR) error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    // End of file; an empty file therefore yields an empty string, not nullopt.
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool AppendWhole(const std::string& path, const std::string& bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, "cannot open " + path);
  struct stat st {};
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  ssize_t n;
  do {
    // The whole record goes out in one O_APPEND write, so it lands at the current end of the file.
    n = ::write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(bytes.size())) {
    ::close(fd);
    return true;
  }
  if (n >= 0) errno = ENOSPC;  // a short write: the disk is full
  const int writeErrno = errno;
  // Cuts off a partial record: if 15 of 40 bytes reached a 100-byte file, it shrinks back to 100.
  if (n > 0 && before >= 0) (void)::ftruncate(fd, before);
  ::close(fd);
  // The truncate and close may have changed errno, which Fail reads.
  errno = writeErrno;
  return Fail(error, "cannot append to " + path);
}

std::string SetAside(const std::string& path, std::string* error) {
  AwaitQueuedWrites(path);
  std::string aside = path + ".corrupt";
  std::error_code ec;
  // Looks for a free name, since rename would silently replace an earlier set-aside file:
  // ".corrupt", then ".corrupt.1", ".corrupt.2". symlink_status also counts a dangling link as
  // taken.
  for (int n = 1; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
    aside = path + ".corrupt." + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Fail(error, "cannot rename " + path);
    return {};
  }
  return aside;
}

std::string SetAsideLogged(const std::string& who, const std::string& path, const std::string& why) {
  std::string error;
  std::string aside = SetAside(path, &error);
  if (aside.empty())
    Log::Error(who + ": " + path + " " + why + " and could not be set aside (" + error + ")");
  else
    Log::Error(who + ": " + path + " " + why + "; kept aside as " + aside);
  return aside;
}

bool Exists(const std::string& path) {
  AwaitQueuedWrites(path);
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  if (path.empty()) return false;
  if (std::filesystem::is_directory(path, ec)) return true;
  // Parents first, each one made private when we make it; an existing
  // directory (the player's home, a given --data-dir) keeps its mode.
  std::filesystem::path p(path);
  std::filesystem::path partial;
  // "/a/b" is walked as "/", "a", "b". EEXIST is accepted even for a non-directory, so the final
  // is_directory check decides the result.
  for (const auto& part : p) {
    partial /= part;
    if (part.empty() || part == "/") continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) break;
  }
  return std::filesystem::is_directory(path, ec);
}

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace engine::files
