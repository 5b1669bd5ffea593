/*
 * Keeps a list of reset functions keyed by address. Entries survive ResetAll, so an owner that
 * registers just once stays covered in later runs.
 */
#include "sdk/core/ProcessStatics.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Tidekit {
namespace {

struct Entry {
  const void* key;
  std::function<void()> reset;
};

std::mutex gStaticsMutex;

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void ProcessStatics::Register(const void* key, std::function<void()> reset) {
  std::lock_guard<std::mutex> lock(gStaticsMutex);
  for (Entry& e : Entries()) {
    if (e.key == key) {
      // Replacing in place keeps the entry's turn in the order of ResetAll.
      e.reset = std::move(reset);
      return;
    }
  }
  Entries().push_back({key, std::move(reset)});
}

void ProcessStatics::ResetAll() {
  // A reset may register further entries; those wait for the next call.
  std::vector<Entry> snapshot;
  {
    std::lock_guard<std::mutex> lock(gStaticsMutex);
    // Copied so that resets run unlocked: std::mutex is not recursive, and a reset may call
    // Register.
    snapshot = Entries();
  }
  for (Entry& e : snapshot)
    if (e.reset) e.reset();
}

}  // namespace Tidekit
