// The key-value store's file text. Any text: Parse never crashes, and what
// it accepts serialises to a text that parses to the same entries. Any
// entries (keys and values made of the input's bytes, as KeyValueStore::Set
// takes them): Serialize writes a text that parses, with the same number of
// entries in the same order, and the well-formed UTF-8 ones unchanged.
#include "fuzz/FuzzSupport.h"
#include "sdk/storage/KeyValueStore.h"

using Tidekit::Storage::KeyValueStore;

namespace {

bool IsWellFormedUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80                 ? 1
                 : c >= 0xC2 && c <= 0xDF ? 2
                 : c >= 0xE0 && c <= 0xEF ? 3
                 : c >= 0xF0 && c <= 0xF4 ? 4
                                          : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    const unsigned char d = len > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))
      return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzsupport::Text(data, size);

  // The text as a store file.
  if (auto entries = KeyValueStore::Parse(text)) {
    const std::string again = KeyValueStore::Serialize(*entries);
    auto reread = KeyValueStore::Parse(again);
    fuzzsupport::Require(reread.has_value(), "the serialised text of parsed entries does not parse: " + again);
    fuzzsupport::Require(*reread == *entries, "parse, serialise, parse changes the entries");
  }

  // The pieces as keys and values, in pairs.
  const std::vector<std::string> pieces = fuzzsupport::Pieces(text);
  std::vector<std::pair<std::string, std::string>> entries;
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) entries.emplace_back(pieces[i], pieces[i + 1]);
  if (pieces.size() % 2 == 1) entries.emplace_back(pieces.back(), "");
  const std::string written = KeyValueStore::Serialize(entries);
  auto read = KeyValueStore::Parse(written);
  fuzzsupport::Require(read.has_value(), "Serialize wrote a text that does not parse");
  fuzzsupport::Require(read->size() == entries.size(), "Serialize lost or added entries");
  for (size_t i = 0; i < entries.size(); ++i) {
    if (IsWellFormedUtf8(entries[i].first))
      fuzzsupport::Require((*read)[i].first == entries[i].first, "a well-formed key changed on the way");
    if (IsWellFormedUtf8(entries[i].second))
      fuzzsupport::Require((*read)[i].second == entries[i].second, "a well-formed value changed on the way");
  }
  return 0;
}
