#pragma once
// Small file helpers. WriteFileAtomic replaces a file so that a kill at any
// moment leaves either the old or the new content: it writes a temporary
// file beside the target, flushes it to disk, renames it over the target and
// syncs the directory.
//
// Saves that must not hold up a frame go through FileWriter (the same
// replacement on a background thread). ReadFile, Exists, SetAside and
// WriteFileAtomic first wait for the writer's queued writes of their path,
// so a file reads back as this process last handed it over.
//
// Everything the game keeps is private to the player: directories are made
// 0700 and files 0600.
#include <optional>
#include <string>

namespace engine::files {

[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
/// The same without waiting for queued writes of the path: the writer's own write.
[[nodiscard]] bool WriteFileAtomicUnqueued(const std::string& path, const std::string& bytes,
                                           std::string* error = nullptr);
[[nodiscard]] std::optional<std::string> ReadFile(const std::string& path);
/// The same; when the path exists but cannot be read (no permission, a
/// directory, an I/O error) `error` says why. A missing file leaves it empty.
[[nodiscard]] std::optional<std::string> ReadFile(const std::string& path, std::string& error);
/// Appends `bytes` with one write on an O_APPEND descriptor, so concurrent
/// appenders never interleave; on a short write (a full disk) the file is cut
/// back to its length before, so it never ends in half a record.
[[nodiscard]] bool AppendWhole(const std::string& path, const std::string& bytes, std::string* error = nullptr);
/// Renames a file (or whatever stands at `path`) that cannot be used to
/// <path>.corrupt, or <path>.corrupt.N when that is taken, so it is kept for
/// a look and never overwritten. The name it now has, or empty with `error`.
[[nodiscard]] std::string SetAside(const std::string& path, std::string* error = nullptr);
/// SetAside with the error logged: "<who>: <path> <why>; kept aside as
/// <path>.corrupt[.N]" (or why it could not be moved). The new name or empty.
std::string SetAsideLogged(const std::string& who, const std::string& path, const std::string& why);
[[nodiscard]] bool Exists(const std::string& path);
/// Creates the directory and its missing parents (0700); true when it exists afterwards.
bool CreateDirectories(const std::string& path);
/// Joins with one '/'.
[[nodiscard]] std::string Join(const std::string& a, const std::string& b);

}  // namespace engine::files
