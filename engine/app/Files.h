#pragma once
// Small file helpers. WriteFileAtomic replaces a file so that a kill at any
// moment leaves either the old or the new content: it writes a temporary
// file beside the target, flushes it to disk, renames it over the target and
// syncs the directory.
#include <optional>
#include <string>

namespace engine::files {

[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
[[nodiscard]] std::optional<std::string> ReadFile(const std::string& path);
[[nodiscard]] bool Exists(const std::string& path);
/// Creates the directory and its parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
/// Joins with one '/'.
[[nodiscard]] std::string Join(const std::string& a, const std::string& b);

}  // namespace engine::files
