// The JSON-lines record of the desktop stand-ins on a disk that fills up:
// every line in the file is whole, the lines that did not fit are lost (the
// first loss is logged once), and the file is private to the player.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/Files.h"
#include "engine/core/TestHost.h"
#include "platform/desktop/services/AnalyticsJsonLines.h"

namespace {

// The process's file-size limit lowered for one scope: writes past it are
// cut short as on a full disk (SIGXFSZ ignored meanwhile).
class JsonLinesDiskLimit {
 public:
  explicit JsonLinesDiskLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~JsonLinesDiskLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(AnalyticsJsonLinesTest, AFullDiskLosesWholeLinesAndNeverTearsOne) {
  engine::TestHost host;
  Tidekit::Desktop::AnalyticsJsonLines lines(host.dataDir(), "firebase.jsonl", host.clock());
  {
    JsonLinesDiskLimit limit(4096);
    for (int i = 0; i < 100; ++i) lines.Event("stage_end", {{"level_name", "stage_" + std::to_string(i)}});
  }
  lines.Event("after", {{"n", 1}});
  const std::string text = engine::files::ReadFile(lines.path()).value_or("");
  ASSERT_LE(text.size(), 4096u + 200u);
  std::istringstream in(text);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "a torn line: " << line;
    events.push_back(j["event"].get<std::string>());
  }
  EXPECT_EQ(text.back(), '\n');
  ASSERT_GT(events.size(), 10u);
  EXPECT_LT(events.size(), 100u);
  EXPECT_EQ(events.back(), "after") << "the next line starts on a line of its own";
  EXPECT_EQ(host.log().CountContaining("AnalyticsJsonLines: cannot write " + lines.path()), 1);
  const auto mode = std::filesystem::status(lines.path()).permissions() & std::filesystem::perms::mask;
  EXPECT_EQ(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const auto dirMode = std::filesystem::status(std::filesystem::path(lines.path()).parent_path()).permissions() &
                       std::filesystem::perms::mask;
  EXPECT_EQ(dirMode, std::filesystem::perms::owner_all);
}

}  // namespace
