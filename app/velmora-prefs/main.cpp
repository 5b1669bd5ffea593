// velmora-prefs: reads and edits the encrypted store of a data directory
// (see sdk/storage/PrefsTool.h).
#include <iostream>
#include <string>
#include <vector>

#include "sdk/storage/PrefsTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return Tidekit::Storage::RunPrefsTool(args, std::cout, std::cerr);
}
