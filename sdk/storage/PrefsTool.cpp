/*
 * Runs one command against the encrypted preferences of a data directory. The arguments are parsed
 * first, then the whole store is decoded, and only then is the command chosen, so each command,
 * changes included, starts from a store known to decode. Reading commands answer from those
 * decoded entries; set and delete go through Prefs instead and flush before they return their exit
 * code.
 */
#include "sdk/storage/PrefsTool.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/storage/Enc.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "sdk/storage/KeyValueStore.h"
#include "sdk/storage/ObjectStorage.h"

namespace Tidekit::Storage {
namespace {

using Prefs = IOUtility::EncryptedPrefs;

constexpr const char* kUsage =
    "usage: velmora-prefs --data-dir DIR COMMAND\n"
    "commands:\n"
    "  list              one key<TAB>value line per entry (a raw tab or line break shows as \\t, \\n, \\r)\n"
    "  get KEY           the value as stored text\n"
    "  set KEY VALUE     store VALUE under KEY\n"
    "  delete KEY        remove KEY\n"
    "  check             exit 0 when the store decodes, 1 when it does not\n";

// Keeps `list` at one line per entry with a single raw tab between key and value: key "a<TAB>b"
// with value "1" prints as a\tb, a real tab, then 1.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

/// The store's entries, decrypted; false (with `why`) when the store does
/// not decode. A missing store has no entries.
bool ReadStore(std::vector<std::pair<std::string, std::string>>& entries, std::string& why, std::string& path) {
  ObjectStorage& storage = ObjectStorage::Default();
  // Set before anything can fail, because RunPrefsTool names the path in its error message.
  path = storage.PathOf(Prefs::StoreName);
  std::string json;
  // Peek instead of ReadText, which would rename a file that does not decrypt; even `check` would
  // then alter the player's directory.
  switch (storage.Peek(Prefs::StoreName, json, &why)) {
    // A missing store counts as decoded: `check` reports 0 entries, and `set` may go on.
    case ObjectStorage::ReadStatus::Missing: return true;
    case ObjectStorage::ReadStatus::SetAside: return false;
    case ObjectStorage::ReadStatus::Loaded: break;
  }
  auto parsed = KeyValueStore::Parse(json);
  if (!parsed) {
    why = "its content is not a key-value store";
    return false;
  }
  const Enc& enc = Prefs::enc();
  // Peek has undone the encryption of the file as a whole; keys and values are each encrypted once
  // more with the Enc of Prefs.
  for (auto& [k, v] : *parsed) {
    auto key = enc.DecryptString(k);
    // An empty stored value is taken as empty text without decrypting it; a key gets no such
    // exception.
    auto value = v.empty() ? std::optional<std::string>("") : enc.DecryptString(v);
    if (!key || !value) {
      why = "an entry does not decrypt with this build's pass phrase";
      return false;
    }
    entries.emplace_back(std::move(*key), std::move(*value));
  }
  return true;
}

/// The command line: the data directory and the command with its
/// operands.
struct PrefsToolArgs {
  std::string dataDir;
  // The command word comes first, its operands after it.
  std::vector<std::string> command;
};

/// Reads the options; an exit code when the run ends here (help, or a
/// usage error already reported on `err`).
std::optional<int> ReadPrefsToolOptions(const std::vector<std::string>& argsIn, PrefsToolArgs& args, std::ostream& out,
                                        std::ostream& err) {
  // Options are recognised at any position, so `list --data-dir d` equals `--data-dir d list`.
  // When the directory is given twice, the last one wins.
  for (size_t i = 0; i < argsIn.size(); ++i) {
    const std::string& a = argsIn[i];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
    if (a == "--data-dir") {
      if (i + 1 >= argsIn.size()) {
        err << "velmora-prefs: --data-dir needs a directory\n" << kUsage;
        return 2;
      }
      // Steps over the directory so that it is not also taken as a command word.
      args.dataDir = argsIn[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=". With nothing after the equals sign the directory stays
      // empty and is refused below.
      args.dataDir = a.substr(11);
    } else {
      args.command.push_back(a);
    }
  }
  if (args.dataDir.empty() || args.command.empty()) {
    err << "velmora-prefs: " << (args.dataDir.empty() ? "--data-dir is required" : "a command is required") << "\n"
        << kUsage;
    return 2;
  }
  const std::string& command = args.command[0];
  // Counts the command word too: set KEY VALUE is 3, get KEY is 2, list is 1. Unknown words also
  // get 1, so the name needs its own test. Later code indexes command[1] and command[2] relying on
  // this check.
  const size_t wanted = command == "set" ? 3 : (command == "get" || command == "delete") ? 2 : 1;
  if ((command != "list" && command != "check" && command != "get" && command != "set" && command != "delete") ||
      args.command.size() != wanted) {
    err << "velmora-prefs: bad command line\n" << kUsage;
    return 2;
  }
  return std::nullopt;
}

/// check, list and get: they answer from the entries read.
int RunPrefsReadCommand(const PrefsToolArgs& args, const std::vector<std::pair<std::string, std::string>>& entries,
                        const std::string& path, std::ostream& out, std::ostream& err) {
  const std::string& command = args.command[0];
  // Nothing is left to test here: a store that does not decode has already ended the run.
  if (command == "check") {
    out << "ok: " << entries.size() << " entries in " << path << "\n";
    return 0;
  }
  if (command == "list") {
    for (const auto& [k, v] : entries) out << Escaped(k) << '\t' << Escaped(v) << '\n';
    return 0;
  }
  const std::string& key = args.command[1];
  for (const auto& [k, v] : entries)
    if (k == key) {
      // Printed raw, without Escaped, so line breaks in the value come out as they are. An empty
      // value gives an empty line and exit code 0, which sets it apart from a missing key.
      out << v << '\n';
      return 0;
    }
  err << "velmora-prefs: no entry " << key << "\n";
  return 1;
}

/// Writes the store out now: the tool's answer is about the disk, not the
/// writer's queue.
int FlushPrefsToolChange(std::ostream& err) {
  if (Prefs::Flush()) return 0;
  err << "velmora-prefs: the store could not be written\n";
  return 1;
}

/// set and delete: through the store itself, written atomically.
int RunPrefsChangeCommand(const PrefsToolArgs& args, std::ostream& err) {
  engine::Log::UseConsole(true);
  const std::string& key = args.command[1];
  if (args.command[0] == "set") {
    // The parser only counts words, so an empty KEY argument gets this far; it is refused before
    // the store is touched.
    if (key.empty()) {
      err << "velmora-prefs: the key is empty\n";
      return 2;
    }
    Prefs::SetEncryptedString(key, args.command[2]);
    return FlushPrefsToolChange(err);
  }
  // Tested first so that deleting an unknown key ends with exit code 1 and writes nothing.
  if (!Prefs::HasEncryptedKey(key)) {
    err << "velmora-prefs: no entry " << key << "\n";
    return 1;
  }
  Prefs::DeleteEncryptedKey(key);
  return FlushPrefsToolChange(err);
}

}  // namespace

int RunPrefsTool(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
  PrefsToolArgs args;
  // Tests whether a code is present, not its value: the 0 from --help ends the run as well.
  if (std::optional<int> done = ReadPrefsToolOptions(argsIn, args, out, err)) return *done;

  // The reset must come before the path is set, since SetDefaultDataPath registers a reset that
  // clears it; the other way round the directory would be lost.
  ProcessStatics::ResetAll();
  ObjectStorage::SetDefaultDataPath(args.dataDir);
  std::vector<std::pair<std::string, std::string>> entries;
  std::string why;
  std::string path;
  // Done for set and delete too: a KeyValueStore that loads an undecodable file sets it aside and
  // starts empty, so the run has to stop before that.
  if (!ReadStore(entries, why, path)) {
    err << "velmora-prefs: the store " << path << " does not decode: " << why << "\n";
    return 1;
  }
  const std::string& command = args.command[0];
  if (command == "set" || command == "delete") return RunPrefsChangeCommand(args, err);
  return RunPrefsReadCommand(args, entries, path, out, err);
}

}  // namespace Tidekit::Storage
