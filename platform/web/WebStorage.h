#pragma once
// WebStorage: the persistent data directory in the browser. The directory
// is an IDBFS mount: its files live in memory while the game runs and in
// the page's IndexedDB between visits. Mount() loads what was saved before
// anything reads it; from then on every change under the directory (a file
// written and closed, renamed or removed, as the store's atomic replace and
// its setting-aside of a bad file do) is written through to IndexedDB in
// the next task. A write-through in progress is followed by one more when
// changes came meanwhile, so the last state is always the one kept; a
// reload at any moment finds the store as it was before or after a write.
#include <functional>
#include <string>

namespace platform::web {

class WebStorage {
 public:
  /// Mounts `dir` and loads its saved files, then calls `ready` (on the main
  /// thread, from the browser's event loop). Call once.
  static void Mount(const std::string& dir, std::function<void()> ready);
  /// Writes the directory through now (the page is being hidden).
  static void PersistNow();
};

}  // namespace platform::web
