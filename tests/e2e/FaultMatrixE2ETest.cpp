// Every file velmora keeps in its data directory, spoiled after a clean run
// in each of six ways (cut short, emptied, zeroed, one byte flipped, random
// bytes, replaced by a directory), then, in a player's place, unreadable
// and on a full disk. The velmora executable plays a stage on each, headless:
// the spoiled file is set aside under a name that begins with its own and
// ".corrupt", with a line in the log that names it, and nothing else is
// lost: the other files stay as they were (the streams only grow, the plain
// preferences keep their values) and so does the saved progress.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/BuildFlavour.h"
#include "e2e/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

// What a kept file is to the player, and so what "not lost" means for it.
enum class StoredKind {
  Store,     // the encrypted store: the saved progress
  Identity,  // an id of the device: must never change
  Prefs,     // the plain preferences: every value stays
  Record,    // a kept record the game may write anew (its fields stay)
  Stream,    // an analytics stream: lines are only added
};

struct StoredFile {
  const char* path;  // in the data directory
  StoredKind kind;
  /// A development build sends analytics to Firebase only: the other
  /// streams are a release build's.
  bool everyBuild = true;
};

// Whether the clean run of this build must keep `f` (a release build keeps
// every file).
bool KeptByThisBuild(const StoredFile& f) { return f.everyBuild || !VELMORA_DEVELOPMENT_BUILD; }

// Tests name a case by its file.
void PrintTo(const StoredFile& f, std::ostream* out) { *out << f.path; }

const StoredFile kStoredFiles[] = {
    {"ObjectStorage/PlayerPrefsKVS", StoredKind::Store},    {"PlayerPrefs.json", StoredKind::Prefs},
    {"remote_config/fetched.json", StoredKind::Record},     {"DesktopAdvertisingId", StoredKind::Identity},
    {"analytics/adjust_device.json", StoredKind::Identity}, {"notifications.json", StoredKind::Record},
    {"analytics/firebase.jsonl", StoredKind::Stream},       {"analytics/adjust.jsonl", StoredKind::Stream, false},
    {"analytics/engine.jsonl", StoredKind::Stream, false},  {"analytics/facebook.jsonl", StoredKind::Stream, false},
};

// The files of kStoredFiles that the clean run of this build kept.
std::vector<StoredFile> KeptBy(const fs::path& data) {
  std::vector<StoredFile> kept;
  for (const StoredFile& f : kStoredFiles)
    if (fs::is_regular_file(data / f.path)) kept.push_back(f);
  return kept;
}

enum class Spoil { Truncated, Empty, Zeros, ByteFlipped, RandomBytes, Directory };
constexpr Spoil kAllSpoils[] = {Spoil::Truncated,   Spoil::Empty,       Spoil::Zeros,
                                Spoil::ByteFlipped, Spoil::RandomBytes, Spoil::Directory};
// The release binary meets every spoil; the sanitizer build, several times
// slower, a spoiled and a replaced file, which take the same paths through
// the set-aside code the others take.
constexpr Spoil kSanitizerSpoils[] = {Spoil::ByteFlipped, Spoil::Directory};

std::vector<Spoil> SpoilsOfThisBuild() {
  if (engine::kBuiltFlavour == engine::BuildFlavour::Development)
    return {std::begin(kSanitizerSpoils), std::end(kSanitizerSpoils)};
  return {std::begin(kAllSpoils), std::end(kAllSpoils)};
}

const char* SpoilName(Spoil s) {
  switch (s) {
    case Spoil::Truncated: return "truncated";
    case Spoil::Empty: return "empty";
    case Spoil::Zeros: return "zeros";
    case Spoil::ByteFlipped: return "one byte flipped";
    case Spoil::RandomBytes: return "random bytes";
    case Spoil::Directory: return "a directory";
  }
  return "?";
}

std::string ReadStored(const fs::path& p) { return e2eproc::ReadAll(p); }

void WriteStored(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The spoiled bytes of `good`; the directory has none.
std::string Spoiled(const std::string& good, Spoil s) {
  std::string bad = good;
  switch (s) {
    case Spoil::Truncated: {
      // Cut inside a line, never just after a line break.
      size_t cut = good.size() / 2;
      if (cut > 0 && good[cut - 1] == '\n') --cut;
      bad.resize(cut);
      break;
    }
    case Spoil::Empty: bad.clear(); break;
    case Spoil::Zeros: bad.assign(good.size(), '\0'); break;
    case Spoil::ByteFlipped: bad[good.size() / 2] = static_cast<char>(~good[good.size() / 2]); break;
    case Spoil::RandomBytes: {
      std::mt19937 random(0x5eed);
      for (char& c : bad) c = static_cast<char>(random() & 0xFF);
      break;
    }
    case Spoil::Directory: bad.clear(); break;
  }
  return bad;
}

// An empty stream is a stream with no events yet: nothing to set aside.
bool StillGood(StoredKind kind, Spoil s) { return kind == StoredKind::Stream && s == Spoil::Empty; }

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = ReadStored(e.path());
  return files;
}

// The entries beside `file` that it was set aside as.
std::vector<fs::path> SetAsides(const fs::path& file) {
  std::vector<fs::path> out;
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".corrupt";
  for (const auto& e : fs::directory_iterator(file.parent_path(), ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

bool LogNames(const std::string& err, const std::string& path) {
  std::istringstream lines(err);
  for (std::string l; std::getline(lines, l);)
    if (l.find(path) != std::string::npos) return true;
  return false;
}

// Every line a JSON object, the last one ended.
std::string WholeLinesProblem(const std::string& text) {
  if (!text.empty() && text.back() != '\n') return "the stream does not end with a line break";
  std::istringstream lines(text);
  int n = 0;
  for (std::string l; std::getline(lines, l);) {
    ++n;
    auto j = nlohmann::json::parse(l, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "line " + std::to_string(n) + " is not a JSON object";
  }
  return {};
}

// The files other than `spoiled` are all there, not set aside, and hold
// what they held (as their kind allows).
void ExpectNothingElseLost(const fs::path& dir, const std::map<std::string, std::string>& before,
                           const std::string& spoiled) {
  for (const StoredFile& f : kStoredFiles) {
    if (f.path == spoiled || !before.count(f.path)) continue;  // what the clean run kept
    SCOPED_TRACE(std::string("the other file ") + f.path);
    const fs::path p = dir / f.path;
    const std::string old = before.at(f.path);
    EXPECT_TRUE(SetAsides(p).empty());
    ASSERT_TRUE(fs::is_regular_file(p));
    const std::string now = ReadStored(p);
    switch (f.kind) {
      case StoredKind::Store: break;  // its progress is read from the stage line
      case StoredKind::Identity: EXPECT_EQ(now, old); break;
      case StoredKind::Stream: EXPECT_EQ(now.substr(0, old.size()), old); break;
      case StoredKind::Prefs:
      case StoredKind::Record: {
        const auto was = nlohmann::json::parse(old);
        const auto is = nlohmann::json::parse(now, nullptr, false);
        ASSERT_TRUE(is.is_object()) << now;
        for (const auto& [key, value] : was.items()) {
          ASSERT_TRUE(is.contains(key)) << key;
          if (f.kind == StoredKind::Prefs) {
            EXPECT_EQ(is[key], value) << key;
          }
        }
        break;
      }
    }
  }
}

// The stage line of a run that played one stage from saved level `level`.
void ExpectOneStageFrom(const e2eproc::Outcome& o, int level) {
  const auto stages = e2eproc::StageLines(o.out);
  ASSERT_EQ(stages.size(), 1u) << o.Describe();
  EXPECT_EQ(stages[0].rfind("stage 1 cleared: level " + std::to_string(level) + ",", 0), 0u) << stages[0];
}

class FaultMatrixE2E : public ::testing::TestWithParam<StoredFile> {
 protected:
  // One clean run makes the files every case starts from.
  static void SetUpTestSuite() {
    clean_ = e2eproc::MakeTempDir("velmora-matrix-clean");
    const auto o = e2eproc::RunSideBySide({Play(clean_ / "data", clean_ / "run")}, 300)[0];
    cleanRun_ = o.Describe();
    cleanOk_ = o.exited && o.exitCode == 0;
    for (const StoredFile& f : kStoredFiles)
      if (KeptByThisBuild(f) && !fs::is_regular_file(clean_ / "data" / f.path)) {
        cleanOk_ = false;
        cleanRun_ += std::string("\nno ") + f.path + " after it";
      }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(clean_, ec);
  }
  void SetUp() override { ASSERT_TRUE(cleanOk_) << "the clean run: " << cleanRun_; }

  static e2eproc::Command Play(const fs::path& data, const fs::path& outputs) {
    return {{e2eproc::VelmoraBinary(), "--headless", "--autoplay", "1", "--seed", "7", "--data-dir", data.string()},
            {},
            outputs.string()};
  }
  static fs::path CleanData() { return clean_ / "data"; }

  static inline fs::path clean_;
  static inline bool cleanOk_ = false;
  static inline std::string cleanRun_;
};

TEST_P(FaultMatrixE2E, ASpoiledFileIsSetAsideNamedAndNothingElseIsLost) {
  const StoredFile file = GetParam();
  if (!KeptByThisBuild(file)) GTEST_SKIP() << "a development build keeps no " << file.path;
  const fs::path work = e2eproc::MakeTempDir("velmora-matrix");
  const auto before = Snapshot(CleanData());
  const std::string good = before.at(file.path);
  std::vector<e2eproc::Command> runs;
  const std::vector<Spoil> spoils = SpoilsOfThisBuild();
  for (Spoil s : spoils) {
    const fs::path data = work / std::to_string(static_cast<int>(s));
    fs::copy(CleanData(), data, fs::copy_options::recursive);
    const fs::path target = data / file.path;
    if (s == Spoil::Directory) {
      fs::remove(target);
      fs::create_directories(target / "inside");
    } else {
      WriteStored(target, Spoiled(good, s));
    }
    runs.push_back(Play(data, work / ("run" + std::to_string(static_cast<int>(s)))));
  }
  const auto outcomes = e2eproc::RunSideBySide(runs, 300);

  for (size_t i = 0; i < spoils.size(); ++i) {
    const Spoil s = spoils[i];
    const e2eproc::Outcome& o = outcomes[i];
    SCOPED_TRACE(std::string(file.path) + " " + SpoilName(s));
    const fs::path data = work / std::to_string(static_cast<int>(s));
    const fs::path target = data / file.path;
    EXPECT_TRUE(o.exited && o.exitCode == 0) << o.Describe();
    ExpectOneStageFrom(o, file.kind == StoredKind::Store ? 1 : 2);
    const auto asides = SetAsides(target);
    if (StillGood(file.kind, s)) {
      EXPECT_TRUE(asides.empty());
    } else {
      if (asides.size() != 1) {
        ADD_FAILURE() << asides.size() << " set-aside copies of the spoiled file (1 expected)\n" << o.Describe();
        continue;
      }
      if (s == Spoil::Directory) {
        EXPECT_TRUE(fs::is_directory(asides[0] / "inside"));
      } else
        EXPECT_EQ(ReadStored(asides[0]), Spoiled(good, s)) << asides[0];
      EXPECT_TRUE(LogNames(o.err, target.string())) << "no line names " << target << "\n" << o.Describe();
    }
    // What the run keeps in its place is whole again.
    if (file.kind == StoredKind::Stream) {
      EXPECT_EQ(WholeLinesProblem(ReadStored(target)), "");
    }
    ExpectNothingElseLost(data, before, file.path);
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}

std::string StoredFileName(const ::testing::TestParamInfo<StoredFile>& info) {
  std::string name;
  for (const char* c = info.param.path; *c != '\0'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EachStoredFile, FaultMatrixE2E, ::testing::ValuesIn(kStoredFiles), StoredFileName);

// Gives a tree to a user (files and folders alike).
bool GiveTo(const fs::path& root, uid_t uid, gid_t gid) {
  if (::lchown(root.c_str(), uid, gid) != 0) return false;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (::lchown(e.path().c_str(), uid, gid) != 0) return false;
  return true;
}

// A file the game cannot read (mode 000) is no file to lose silently: it is
// set aside under its name, and the run goes on. Root reads every file, so
// the runs are a user's: nobody's, when the test runs as root.
TEST_F(FaultMatrixE2E, AnUnreadableFileIsSetAsideNamedAndNothingElseIsLost) {
  std::vector<std::string> asUser;
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  if (uid == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv to become another user";
    uid = 65534;  // nobody
    gid = 65534;
    asUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  const fs::path work = e2eproc::MakeTempDir("velmora-matrix-unreadable");
  fs::permissions(work, fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
  const auto before = Snapshot(CleanData());
  const std::vector<StoredFile> files = KeptBy(CleanData());
  std::vector<e2eproc::Command> runs;
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path data = work / std::to_string(i);
    fs::copy(CleanData(), data, fs::copy_options::recursive);
    ASSERT_TRUE(GiveTo(data, uid, gid)) << std::strerror(errno);
    fs::permissions(data / files[i].path, fs::perms::none);
    e2eproc::Command c = Play(data, work / ("run" + std::to_string(i)));
    c.argv.insert(c.argv.begin(), asUser.begin(), asUser.end());
    runs.push_back(std::move(c));
  }
  ASSERT_TRUE(GiveTo(work, uid, gid));
  const auto outcomes = e2eproc::RunSideBySide(runs, 300);

  for (size_t i = 0; i < files.size(); ++i) {
    const StoredFile& file = files[i];
    const e2eproc::Outcome& o = outcomes[i];
    SCOPED_TRACE(std::string(file.path) + " unreadable");
    const fs::path data = work / std::to_string(i);
    const fs::path target = data / file.path;
    EXPECT_TRUE(o.exited && o.exitCode == 0) << o.Describe();
    ExpectOneStageFrom(o, file.kind == StoredKind::Store ? 1 : 2);
    const auto asides = SetAsides(target);
    if (asides.size() != 1) {
      ADD_FAILURE() << asides.size() << " set-aside copies of the unreadable file (1 expected)\n" << o.Describe();
      continue;
    }
    EXPECT_EQ(ReadStored(asides[0]), before.at(file.path));  // the test reads it as root
    EXPECT_TRUE(LogNames(o.err, target.string())) << "no line names " << target << "\n" << o.Describe();
    ExpectNothingElseLost(data, before, file.path);
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}

// A tmpfs mounted for the test, unmounted with it.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") == 0)
      mounted_ = true;
    else
      why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(at_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  [[nodiscard]] bool mounted() const { return mounted_; }
  [[nodiscard]] const std::string& why() const { return why_; }
  /// Writes a file until the disk has no room left.
  void Fill() {
    std::ofstream filler(at_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string why_;
};

// The disk fills up between two runs: the second still plays its stage from
// the saved progress, says once that the data directory cannot be written
// and exits with 1 (a headless run that could not keep its progress has
// failed), and every file is as it was: the store and the records whole,
// each stream with whole lines only.
TEST_F(FaultMatrixE2E, AFullDiskLosesNothingAndTheRunSaysSo) {
  const fs::path work = e2eproc::MakeTempDir("velmora-matrix-full");
  SmallDisk disk(work / "disk");
  if (!disk.mounted())
    GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << "); run as root to try a full disk";
  const fs::path data = work / "disk" / "data";
  const auto first = e2eproc::RunSideBySide({Play(data, work / "first")}, 300)[0];
  ASSERT_TRUE(first.exited && first.exitCode == 0) << first.Describe();
  const auto before = Snapshot(data);
  disk.Fill();
  const auto full = e2eproc::RunSideBySide({Play(data, work / "full")}, 300)[0];

  EXPECT_TRUE(full.exited && full.exitCode == 1) << full.Describe();
  ExpectOneStageFrom(full, 2);
  int told = 0;
  std::istringstream lines(full.err);
  for (std::string l; std::getline(lines, l);)
    told += l.find("The data directory " + data.string() + " cannot be written") != std::string::npos ? 1 : 0;
  EXPECT_EQ(told, 1) << full.Describe();
  for (const auto& [path, old] : before) {
    SCOPED_TRACE(path);
    const std::string now = ReadStored(data / path);
    if (path.size() > 6 && path.substr(path.size() - 6) == ".jsonl") {
      EXPECT_EQ(now.substr(0, old.size()), old);
      EXPECT_EQ(WholeLinesProblem(now), "");
    } else if (path.rfind("logs/", 0) == 0) {
      EXPECT_EQ(now.substr(0, old.size()), old);  // the run's log, for people to read
    } else {
      EXPECT_EQ(now, old);
    }
  }
}

}  // namespace
