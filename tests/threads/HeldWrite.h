#pragma once
// A write that holds the file writer's thread at a gate until the test opens
// it, so writes handed over meanwhile are known to wait in the queue.
//
//   velmora_test::ThreadGate gate;
//   writer.Write(path, velmora_test::HeldWrite(gate, "a1"));
//   gate.WaitUntilHeld();   // a1 is being written; the rest queue behind it
#include <string>
#include <utility>

#include "common/ThreadGate.h"
#include "engine/app/FileWriter.h"

namespace velmora_test {

/// Produces `bytes` once `gate` opens, on the writer's thread.
inline engine::files::FileWriter::Producer HeldWrite(ThreadGate& gate, std::string bytes) {
  return [&gate, bytes = std::move(bytes)](std::string& out, std::string&) {
    gate.Hold();
    out = bytes;
    return true;
  };
}

}  // namespace velmora_test
