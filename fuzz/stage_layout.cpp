// A stage object's layout (assets/stages/<name>.json). Any text: the loader
// gives a description or throws a ContentError that names the file; nothing
// else is thrown. What it gives is playable: tool steps, targets of known
// kinds inside the view, finite numbers throughout.
#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "game/core/StageObjectLoader.h"
#include "game/core/TSVReaderUtils.h"

using Velmora::StageObjectLoader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzzsupport::Text(data, size));
  Velmora::StageDescription d;
  try {
    d = StageObjectLoader::Parse("StageFuzz", text);
  } catch (const Velmora::ContentError& e) {
    fuzzsupport::Require(std::string(e.what()).find("StageFuzz") != std::string::npos,
                         std::string("a layout error does not name the file: ") + e.what());
    return 0;
  }
  fuzzsupport::Require(!d.steps.empty(), "a layout without tool steps was taken");
  for (const auto& t : d.targets) {
    fuzzsupport::Require(t.u > 0 && t.u < 1 && t.v > 0 && t.v < 1, "a target outside the view was taken");
    fuzzsupport::Require(std::isfinite(t.depth) && std::isfinite(t.roll) && std::isfinite(t.scale) && t.scale > 0,
                         "a target with a number that is not finite was taken: " + t.kind);
    (void)StageObjectLoader::ToolForKind(t.kind);
  }
  return 0;
}
