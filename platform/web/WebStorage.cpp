/*
 * Keeps a folder of the in-memory file system stored in the browser's IndexedDB. Mount attaches
 * the folder, loads the stored files and then calls `ready`; from then on wrapped FS functions
 * notice changes under the folder and schedule a write-through. Loading and saving are
 * asynchronous, so files must not be read before `ready` runs.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <utility>

namespace platform::web {
namespace {

std::function<void()>& ReadyCall() {
  static std::function<void()> ready;
  return ready;
}

// clang-format off
EM_JS(void, velmora_storage_mount, (const char* dirText), {
  var dir = UTF8ToString(dirText).replace(new RegExp("/+$"), "");
  var state = { busy: false, again: false, writes: 0, errors: 0, retries: 0, loaded: false };
  globalThis.velmoraStorage = state;
  state.persist = function() {
    // Requests made during a save collapse into one: three calls lead to a single further save.
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    FS.syncfs(false, function(err) {
      state.busy = false;
      // A file renamed or removed while the write-through read the folder
      // fails it; the next one, a moment later, finds the folder settled.
      if (err && state.retries < 20) {
        state.retries++;
        setTimeout(state.persist, 50);
        return;
      }
      if (err) { state.errors++; state.retries = 0; console.error("web: saving " + dir + " failed: " + err); }
      else { state.writes++; state.retries = 0; }
      if (state.again) { state.again = false; state.persist(); }
    });
  };
  var scheduled = false;
  var schedule = function() {
    // Saving before the load has finished could replace the stored files with a still empty
    // folder.
    if (!state.loaded || scheduled) return;
    scheduled = true;
    setTimeout(function() { scheduled = false; state.persist(); }, 0);
  };
  var under = function(path) { return typeof path === "string" && (path === dir || path.indexOf(dir + "/") === 0); };
  var close = FS.close;
  FS.close = function(stream) {
    // The low two bits are the access mode, 0 being read-only, so closing a file opened for
    // reading saves nothing.
    var written = stream && (stream.flags & 3) !== 0 && under(stream.path);
    var result = close.apply(this, arguments);
    if (written) schedule();
    return result;
  };
  ["rename", "unlink", "rmdir", "mkdir", "truncate"].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(path, other) {
      var result = original.apply(this, arguments);
      if (under(path) || under(other)) schedule();
      return result;
    };
  });
  try { FS.mkdirTree(dir); } catch (e) {}
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function(err) {
    // A failed load still calls `ready`, so the game starts without its stored files.
    if (err) console.error("web: loading " + dir + " failed: " + err);
    state.loaded = true;
    _velmora_storage_loaded();
  });
});

EM_JS(void, velmora_storage_persist_now, (), {
  if (globalThis.velmoraStorage) globalThis.velmoraStorage.persist();
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_storage_loaded() {
  // Moved out and cleared first, so the callback runs once and may itself call Mount.
  std::function<void()> ready = std::move(ReadyCall());
  ReadyCall() = nullptr;
  if (ready) ready();
}

void WebStorage::Mount(const std::string& dir, std::function<void()> ready) {
  ReadyCall() = std::move(ready);
  velmora_storage_mount(dir.c_str());
}

void WebStorage::PersistNow() { velmora_storage_persist_now(); }

}  // namespace platform::web
