#pragma once
// The velmora-prefs tool for people who support players: lists, reads,
// writes and deletes entries of a data directory's encrypted store with this
// build's pass phrases.
//
//   velmora-prefs --data-dir DIR list          one "key<TAB>value" line per entry
//   velmora-prefs --data-dir DIR get KEY       the value as stored text
//   velmora-prefs --data-dir DIR set KEY VALUE
//   velmora-prefs --data-dir DIR delete KEY
//   velmora-prefs --data-dir DIR check         exit 0 when the store decodes
//
// A store that does not decode is never changed by the tool: every command
// then ends with exit code 1 and says why. Exit code 2 is a usage error.
#include <iosfwd>
#include <string>
#include <vector>

namespace Tidekit::Storage {

/// Runs the tool on `args` (without the program name).
int RunPrefsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tidekit::Storage
