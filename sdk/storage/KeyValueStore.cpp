/*
 * Keeps ordered key-value text pairs in memory and mirrors them to one JSON file per store, as two
 * parallel arrays. entries_ holds the pairs in order and index_ maps each key to its position, so
 * the two must change together. Changes go through Changed, which saves at once unless automatic
 * saving is off or a multi-key scope is open. With a FileWriter, Save hands over a numbered
 * snapshot and returns; the write's callback records the outcome under a mutex, and a later Save
 * or Flush collects it. The repository creates, loads and owns the stores, one per path.
 */
#include "sdk/storage/KeyValueStore.h"

#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/app/FileWriter.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "sdk/core/ProcessStatics.h"
#include "util/NumberText.h"

namespace Tidekit::Storage {
namespace {

// The number must fill the whole text: "12" parses, while "12a", " 12" and an empty text give
// nothing. Callers that allow blanks trim first.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, ec] = OstrinUtilities::FromChars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The casts to unsigned char matter: std::tolower is undefined for negative char values, which
// bytes above 0x7F can be.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

/// Temporary files of writes that were cut off by a kill: "<file>.tmp.<pid>.<n>"
/// of processes that no longer run.
void RemoveStaleTemporaries(const std::string& filePath) {
  std::filesystem::path file(filePath);
  std::string prefix = file.filename().string() + ".tmp.";
  std::error_code ec;
  // With the error_code form, a directory that does not exist yet gives an empty loop and not an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    auto pid = ParseNumber<long>(rest.substr(0, rest.find('.')));
    if (!pid || *pid == ::getpid()) continue;
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means it exists
    // but belongs to another user, so its file may still be in use.
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

/// A byte that stands in a JSON string as itself: printable ASCII but the
/// quote and the backslash.
bool IsPlainJsonByte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

/// Appends the escape of the control character `c` (below 0x20).
void AppendJsonControlEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
  }
}

/// The length of the well-formed UTF-8 sequence that starts at `text[i]`
/// (a byte of 0x80 or above), or 0 when it is not one: a stray or
/// truncated byte, an overlong form, a surrogate, or past U+10FFFF.
size_t WellFormedUtf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char c = byte(0);
  // The lead byte fixes the length: 0xE2 starts three bytes, as in E2 82 AC. Continuation bytes,
  // C0 and C1 (always overlong) and F5 upwards cannot start a sequence.
  const size_t len = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  if (len == 3 && ((c == 0xE0 && byte(1) < 0xA0) || (c == 0xED && byte(1) >= 0xA0))) return 0;  // overlong, surrogates
  // After F0, a second byte below 0x90 would be overlong; after F4, one from 0x90 on would pass
  // U+10FFFF.
  if (len == 4 && ((c == 0xF0 && byte(1) < 0x90) || (c == 0xF4 && byte(1) >= 0x90))) return 0;
  return len;
}

/// Appends `text` as a JSON string. Bytes that are not UTF-8 become U+FFFD,
/// so the file always parses.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsPlainJsonByte(c)) {
      // Plain bytes are gathered into a run and appended in one call, which covers most text
      // without going byte by byte.
      size_t run = i + 1;
      while (run < n && IsPlainJsonByte(static_cast<unsigned char>(text[run]))) ++run;
      out.append(text.data() + i, run - i);
      i = run;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      AppendJsonControlEscape(out, c);
      ++i;
    } else if (const size_t len = WellFormedUtf8Length(text, i); len > 0) {
      out.append(text.data() + i, len);
      i += len;
    } else {
      // Only the one bad byte is replaced, and reading resumes at the next: 41 FF 42 becomes "A",
      // U+FFFD, "B".
      out += "\xef\xbf\xbd";
      ++i;
    }
  }
  out += '"';
}

}  // namespace

KeyValueStore::KeyValueStore(std::string key, ObjectStorage storage, engine::files::FileWriter* writer)
    : key_(std::move(key)), storage_(std::move(storage)), writer_(writer) {}

// Waits for the snapshots already handed over; changes not yet saved are not written here.
KeyValueStore::~KeyValueStore() {
  if (writer_ && handed_ > 0) writer_->FlushPath(handedPath_);
}

KeyValueStore& KeyValueStore::Get(const std::string& name) { return KeyValueStoreRepository::Default().Get(name); }

// The pointer leads into entries_, so it holds only until the next change or load of the store.
const std::string* KeyValueStore::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find(key);
  return v ? *v : std::string(defaultValue);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  return ParseNumber<int>(Trim(*v)).value_or(defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  return ParseNumber<float>(Trim(*v)).value_or(defaultValue);
}

double KeyValueStore::GetDouble(std::string_view key, double defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  return ParseNumber<double>(Trim(*v)).value_or(defaultValue);
}

// Knows only "true" and "false" in any case, which matches the "True" and "False" that Set writes;
// a text such as "1" gives the default.
bool KeyValueStore::GetBool(std::string_view key, bool defaultValue) const {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  std::string_view t = Trim(*v);
  if (EqualsIgnoreCase(t, "true")) return true;
  if (EqualsIgnoreCase(t, "false")) return false;
  return defaultValue;
}

void KeyValueStore::Set(std::string_view key, std::string_view value) {
  // The position offered is the one a new entry will get, so index and list agree after the
  // append. An existing key keeps its place and only its value changes.
  auto [it, inserted] = index_.try_emplace(std::string(key), entries_.size());
  if (inserted) {
    entries_.emplace_back(std::string(key), std::string(value));
  } else {
    entries_[it->second].second.assign(value);
  }
  Changed();
}

void KeyValueStore::Set(std::string_view key, int value) {
  Set(key, std::string_view(OstrinUtilities::NumberToText(value)));
}
void KeyValueStore::Set(std::string_view key, long long value) {
  Set(key, std::string_view(OstrinUtilities::NumberToText(value)));
}
void KeyValueStore::Set(std::string_view key, float value) {
  Set(key, std::string_view(OstrinUtilities::NumberToText(value)));
}
void KeyValueStore::Set(std::string_view key, double value) {
  Set(key, std::string_view(OstrinUtilities::NumberToText(value)));
}
// The explicit string_view is needed: a bare literal would convert to bool first and call this
// overload again without end.
void KeyValueStore::Set(std::string_view key, bool value) { Set(key, std::string_view(value ? "True" : "False")); }

void KeyValueStore::Remove(std::string_view key) {
  auto it = index_.find(std::string(key));
  if (it == index_.end()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  // Erasing shifts every later entry down by one, so their indexed positions have to be rebuilt. A
  // removal therefore costs time in proportion to the size of the store.
  RebuildIndex();
  Changed();
}

void KeyValueStore::RemoveAll() {
  entries_.clear();
  index_.clear();
  Changed();
}

void KeyValueStore::Changed() {
  isDirty_ = true;
  if (AutoSave && scopeDepth_ == 0) Save();
}

void KeyValueStore::RebuildIndex() {
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

// Scopes may nest: each restores the AutoSave it found, and only the outermost, back at depth 0,
// saves. That save happens even if AutoSave was off before.
void KeyValueStore::SetMultiKeysScope(const std::function<void()>& action) {
  bool autoSave = AutoSave;
  AutoSave = false;
  ++scopeDepth_;
  struct Restore {
    KeyValueStore& s;
    bool autoSave;
    // Restoring in a destructor keeps the depth right when the action throws. The final Save is
    // then skipped and the changes stay marked dirty.
    ~Restore() {
      --s.scopeDepth_;
      s.AutoSave = autoSave;
    }
  };
  {
    // This block must close before the Save below, which would write nothing while the depth is
    // above 0.
    Restore restore{*this, autoSave};
    if (action) action();
  }
  if (scopeDepth_ == 0) Save();
}

bool KeyValueStore::Save() {
  // Comes before the dirty check, because a failed write found here can mark the entries dirty
  // again and so cause the retry.
  if (writer_) CollectWrites();
  if (!isDirty_) return !failing_;
  if (scopeDepth_ > 0) return true;  // the scope's end writes
  engine::ProfileScope profiled(engine::ProfilePhase::Saves);
  if (!writer_) {
    // Without a writer the save is synchronous, and a failure leaves the entries dirty for the
    // next attempt.
    if (!storage_.SaveText(key_, Serialize(entries_))) return false;
    isDirty_ = false;
    return true;
  }
  // The snapshot is the serialised text; encrypting and writing it is the
  // writer's work.
  const uint64_t snapshot = ++handed_;
  handedPath_ = storage_.PathOf(key_);
  isDirty_ = false;
  storage_.SaveTextDeferred(*writer_, key_, Serialize(entries_),
                            [outcomes = outcomes_, snapshot](bool ok, const std::string& why) {
                              std::lock_guard lock(outcomes->mutex);
                              if (ok) {
                                outcomes->landed = std::max(outcomes->landed, snapshot);
                              } else {
                                outcomes->failed = std::max(outcomes->failed, snapshot);
                                outcomes->error = why;
                                outcomes->untold = true;
                              }
                            });
  // The write just handed over may not have finished, so this speaks of earlier ones. After a
  // failure it stays false until a later save collects a newer snapshot that landed.
  return !failing_;
}

bool KeyValueStore::Flush() {
  Save();
  // Inside a multi-key scope Save writes nothing, so entries that are still dirty make Flush
  // return false.
  if (!writer_) return !isDirty_;
  if (handed_ > 0) writer_->FlushPath(handedPath_);
  // FlushPath comes first, so that the outcome of the last snapshot is there to collect.
  CollectWrites();
  return !failing_ && !isDirty_;
}

void KeyValueStore::CollectWrites() {
  uint64_t landed, failed;
  std::string error;
  bool untold;
  {
    std::lock_guard lock(outcomes_->mutex);
    landed = outcomes_->landed;
    failed = outcomes_->failed;
    // Reading the flag also clears it, so each recorded failure is reported once. The report
    // itself is made after the lock is released.
    untold = std::exchange(outcomes_->untold, false);
    if (untold) error = outcomes_->error;
  }
  // A snapshot holds the whole store, so a later success makes up for an earlier failure: failed 2
  // with landed 3 is fine, failed 3 with landed 2 is not.
  failing_ = failed > landed;
  if (!untold) return;
  storage_.ReportSaveFailure(key_, error);
  // The newest snapshot did not reach the disk: the entries are unsaved
  // again, so the next save writes them.
  if (failed == handed_) isDirty_ = true;
}

void KeyValueStore::Load() {
  // Loading replaces what is in memory, so unsaved changes are dropped after this warning.
  if (isDirty_) engine::Log::Warning("KVS:" + key_ + " is marked dirty");
  entries_.clear();
  index_.clear();
  isDirty_ = false;
  RemoveStaleTemporaries(storage_.PathOf(key_));
  std::string text;
  lastLoad_ = storage_.ReadText(key_, text);
  if (lastLoad_ != ObjectStorage::ReadStatus::Loaded) return;
  auto parsed = Parse(text);
  if (!parsed) {
    // An unreadable file is handed to SetAside and the store starts empty; lastLoad_ keeps the
    // status that SetAside returns.
    lastLoad_ = storage_.SetAside(key_, "its content is not a key-value store");
    return;
  }
  entries_ = std::move(*parsed);
  // A key listed twice keeps its last value, in the place of its first.
  std::vector<std::pair<std::string, std::string>> unique;
  unique.reserve(entries_.size());
  index_.clear();
  for (auto& [k, v] : entries_) {
    // try_emplace copies the key, so k can still be moved afterwards. Listed as a=1, b=2, a=3, the
    // result is a=3, b=2.
    auto [it, inserted] = index_.try_emplace(k, unique.size());
    if (inserted) {
      unique.emplace_back(std::move(k), std::move(v));
    } else {
      unique[it->second].second = std::move(v);
    }
  }
  entries_ = std::move(unique);
}

std::string KeyValueStore::Serialize(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Written by hand: the store is rewritten on every save, and building a
  // JSON tree of every entry first costs more than the write itself.
  size_t size = 32;
  // The 6 covers four quotes and two commas per entry, and the 32 covers the fixed JSON text.
  // Escapes can exceed this estimate, and the string then simply grows.
  for (const auto& [k, v] : entries) size += k.size() + v.size() + 6;
  std::string out;
  out.reserve(size);
  out += "{\"keys\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    AppendJsonString(out, entries[i].first);
  }
  out += "],\"values\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    AppendJsonString(out, entries[i].second);
  }
  out += "]}";
  return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> KeyValueStore::Parse(std::string_view json) {
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto keys = j.find("keys");
  auto values = j.find("values");
  std::vector<std::pair<std::string, std::string>> out;
  // An object with neither array counts as an empty store; having just one, or two of different
  // lengths, is an error because pairs are matched by position.
  if (keys == j.end() && values == j.end()) return out;
  if (keys == j.end() || values == j.end() || !keys->is_array() || !values->is_array() ||
      keys->size() != values->size())
    return std::nullopt;
  out.reserve(keys->size());
  for (size_t i = 0; i < keys->size(); ++i) {
    const auto& k = (*keys)[i];
    const auto& v = (*values)[i];
    if (!k.is_string() || !v.is_string()) return std::nullopt;
    out.emplace_back(k.get<std::string>(), v.get<std::string>());
  }
  return out;
}

KeyValueStoreRepository& KeyValueStoreRepository::Default() {
  static KeyValueStoreRepository repository(ObjectStorage::Default());
  // Registers the reset once, on first use. Clear destroys the stores, so references obtained from
  // Get must not be kept across it.
  static const bool registered = [] {
    static int key;
    ProcessStatics::Register(&key, [] { repository.Clear(); });
    return true;
  }();
  (void)registered;
  return repository;
}

KeyValueStore& KeyValueStoreRepository::Get(const std::string& name) {
  std::string path = objectStorage_.PathOf(name);
  // Stores are keyed by full path, not by name, so a name whose path changes gets a separate
  // store. The unique_ptr keeps each store at a fixed address while the map grows.
  auto& slot = keyValueStores_[path];
  if (!slot) {
    slot = std::make_unique<KeyValueStore>(name, objectStorage_.Pinned(), &engine::files::FileWriter::Shared());
    slot->Load();
  }
  return *slot;
}

bool KeyValueStoreRepository::FlushAll() {
  bool ok = true;
  for (auto& [path, store] : keyValueStores_)
    if (store && !store->Flush()) ok = false;
  return ok;
}

void KeyValueStoreRepository::Clear() { keyValueStores_.clear(); }

}  // namespace Tidekit::Storage
