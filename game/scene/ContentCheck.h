#pragma once
// ContentCheck: reads all the content a game run is built from, the way the
// game reads it, and names every fault with its place, "FILE:LINE:COLUMN:
// what": each stage table (every row the stage manager may load, its id and
// its numbers), the stage layouts the tables name and the VIP stages, and
// the localization table. The game refuses to start on content with faults
// rather than stopping at the stage that meets one; "--validate-content"
// prints them.
#include <string>
#include <vector>

namespace Velmora {

class ContentCheck {
 public:
  /// The faults of the current engine's content; empty when it is whole.
  [[nodiscard]] static std::vector<std::string> Problems();
};

}  // namespace Velmora
