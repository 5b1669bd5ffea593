// The built velmora in a window of its own X server, closed by the desktop
// (SIGTERM, which the window turns into its close request): the game goes to
// the background before it ends, so the re-engagement notifications it
// schedules there stay in notifications.json, as they stay on a phone the
// player leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include "tests/e2e/WindowRun.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowCloseE2E, ClosingTheWindowKeepsTheNotificationsItsSuspendScheduled) {
  const std::string velmora = std::string(VELMORA_BINARY_DIR) + "/bin/velmora";
  ASSERT_TRUE(fs::exists(velmora)) << "velmora is not built: " << velmora;
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing (package xvfb)";

  const fs::path dir = fs::temp_directory_path() / ("velmora-window-close-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path pidFile = dir / "velmora.pid";
  const fs::path log = dir / "run.log";
  // The window's process writes its id, so that it (not the X server's
  // wrapper) gets the signal. The GL driver's allocations at exit are not
  // the game's: the leak check stays off for this run.
  const std::string inner =
      "echo \\$\\$ > '" + pidFile.string() + "'; exec '" + velmora + "' --data-dir '" + (dir / "data").string() + "'";
  const std::string command =
      std::string(e2etest::kWindowRunPrefix) + "sh -c \"" + inner + "\" > '" + log.string() + "' 2>&1";
  const pid_t runner = ::fork();
  ASSERT_GE(runner, 0);
  if (runner == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // The game is under way once its log says the remote configuration has
  // been applied: the re-engagement schedule has its settings by then.
  const fs::path gameLog = dir / "data" / "logs" / "velmora.log";
  bool running = false;
  for (int i = 0; i < 1200 && !running; ++i) {
    running = e2etest::ReadWholeFile(gameLog).find("CheckMinAppVersion") != std::string::npos && fs::exists(pidFile);
    if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int status = 0;
  if (!running) {
    ::kill(runner, SIGKILL);
    ::waitpid(runner, &status, 0);
    FAIL() << "the window run did not get going:\n" << e2etest::ReadWholeFile(log);
  }
  const pid_t game = static_cast<pid_t>(std::stol(e2etest::ReadWholeFile(pidFile)));
  ASSERT_EQ(::kill(game, SIGTERM), 0);
  ASSERT_EQ(::waitpid(runner, &status, 0), runner);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e2etest::ReadWholeFile(log);

  const std::string text = e2etest::ReadWholeFile(dir / "data" / "notifications.json");
  const auto file = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(file.is_object()) << "notifications.json: " << text << "\n" << e2etest::ReadWholeFile(log);
  ASSERT_TRUE(file["notifications"].is_array()) << text;
  EXPECT_FALSE(file["notifications"].empty()) << text;
  for (const auto& n : file["notifications"]) {
    EXPECT_EQ(n["channel"], "CHANEL_ID");
    EXPECT_FALSE(n["title"].get<std::string>().empty());
  }
  fs::remove_all(dir);
}

}  // namespace
