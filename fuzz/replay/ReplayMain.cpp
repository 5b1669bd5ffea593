// The fuzz targets' inputs replayed without libFuzzer:
//
//   fuzz_replay TARGET FILE-OR-DIRECTORY...
//
// hands each file (a directory's files in name order) once to TARGET's
// entry point (fuzz/TARGET.cpp, its LLVMFuzzerTestOneInput renamed by the
// build). The gcc builds hold every target in this one program, so their
// sanitizers (ASan + UBSan in the development build) run every seed and
// every kept crash as a test; the clang fuzz preset links each target with
// libFuzzer instead, to search for new inputs.
// Files named as libFuzzer names fresh finds (crash-*, leak-*, ...) are
// skipped: those wait for someone to look at them and rename them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fuzzreplay {
struct ReplayTarget {
  const char* name;
  int (*entry)(const uint8_t* data, size_t size);
};
}  // namespace fuzzreplay

#include "ReplayTargets.inc"

namespace {

bool IsUnreviewedFind(const std::string& name) {
  static const char* const kPrefixes[] = {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes), [&](const char* p) { return name.rfind(p, 0) == 0; });
}

}  // namespace

int main(int argc, char** argv) {
  const fuzzreplay::ReplayTarget* target = nullptr;
  for (const auto& t : fuzzreplay::kTargets)
    if (argc > 1 && std::string(argv[1]) == t.name) target = &t;
  if (target == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET FILE-OR-DIRECTORY...; the targets:");
    for (const auto& t : fuzzreplay::kTargets) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
        if (entry.is_regular_file() && !IsUnreviewedFind(entry.path().filename().string()))
          files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(arg, error)) {
      inputs.push_back(arg);
    } else {
      std::fprintf(stderr, "replay: no such file or directory: %s\n", argv[i]);
      return 2;
    }
  }
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
      return 2;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    // A copy of exactly the input's size (never a null pointer, even when
    // empty), so that a read past its end is caught by the address
    // sanitizer as it would be under libFuzzer.
    const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    target->entry(data.get(), bytes.size());
  }
  std::printf("replay: %s: %zu inputs, none failed\n", target->name, inputs.size());
  return 0;
}
