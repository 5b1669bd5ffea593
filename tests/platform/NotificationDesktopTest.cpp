// The desktop's notification and push-messaging stand-ins: notifications.json
// follows every schedule and cancel, survives a restart so the next start's
// cancel clears it, and a broken file is reported and replaced; the push
// service reports its token and delivers messages on its own thread, and a
// message file once.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/FileWriter.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"
#include "platform/desktop/services/NotificationDesktopService.h"
#include "platform/desktop/services/PushDesktopService.h"
#include "platform/desktop/services/UrlOpener.h"

namespace {

namespace fs = std::filesystem;
using Tidekit::Desktop::NotificationDesktopService;
using Tidekit::Desktop::PushDesktopService;
using Tidekit::Platform::LocalNotification;

class NotificationDesktopTest : public ::testing::Test {
 protected:
  NotificationDesktopTest() {
    dir_ = fs::temp_directory_path() / ("velmora-notify-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  ~NotificationDesktopTest() override { fs::remove_all(dir_); }
  nlohmann::json File(const char* sub = nullptr) {
    const fs::path d = sub ? dir_ / sub : dir_;
    auto text = engine::files::ReadFile((d / "notifications.json").string());
    return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
  }
  LocalNotification At(double secondsFromNow, const char* title) {
    LocalNotification n;
    n.channelId = "CHANEL_ID";
    n.title = title;
    n.text = "Tap to play!";
    n.number = 2;
    n.fireTime = clock_.Now().AddSeconds(secondsFromNow);
    return n;
  }
  fs::path dir_;
  engine::ManualClock clock_{engine::DateTime::FromCivil(2026, 3, 10, 9)};
};

TEST_F(NotificationDesktopTest, TheFileFollowsSchedulesAndCancels) {
  NotificationDesktopService service(dir_.string(), clock_);
  service.RegisterChannel({"CHANEL_ID", "AndroidNotificationChannelName", "desc", 4});
  bool answered = false;
  service.RequestPermission("android.permission.POST_NOTIFICATIONS", [&](Tidekit::Platform::PermissionAnswer a) {
    answered = a == Tidekit::Platform::PermissionAnswer::Granted;
  });
  EXPECT_TRUE(answered);
  service.Schedule(At(3600, "soon"));
  service.Schedule(At(86400, "tomorrow"));
  nlohmann::json f = File();
  EXPECT_EQ(f["permission"], "granted");
  EXPECT_EQ(f["channels"][0]["importance"], 4);
  ASSERT_EQ(f["notifications"].size(), 2u);
  EXPECT_EQ(f["notifications"][0]["title"], "soon");
  EXPECT_EQ(f["notifications"][0]["text"], "Tap to play!");
  EXPECT_EQ(f["notifications"][0]["badge"], 2);
  EXPECT_EQ(f["notifications"][0]["channel"], "CHANEL_ID");
  EXPECT_EQ(f["notifications"][0]["fireTime"], "2026-03-10 10:00:00");

  // Two hours on, the first has fired (it is shown), the second is pending.
  clock_.Advance(7200);
  service.CancelAllScheduled();
  ASSERT_EQ(File()["notifications"].size(), 1u);
  EXPECT_EQ(File()["notifications"][0]["title"], "soon");
  service.CancelAllDisplayed();
  EXPECT_TRUE(File()["notifications"].empty());
}

TEST_F(NotificationDesktopTest, ARestartReadsWhatWasLeftAndABrokenFileStartsEmpty) {
  {
    NotificationDesktopService first(dir_.string(), clock_);
    first.Schedule(At(3600, "left over"));
  }
  NotificationDesktopService second(dir_.string(), clock_);
  ASSERT_EQ(second.Notifications().size(), 1u);
  EXPECT_EQ(second.Notifications()[0].fireTime, clock_.Now().AddSeconds(3600));
  second.CancelAllScheduled();
  second.CancelAllDisplayed();
  EXPECT_TRUE(File()["notifications"].empty());

  std::ofstream(dir_ / "notifications.json") << "{broken";
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  NotificationDesktopService third(dir_.string(), clock_);
  engine::Log::RemoveSink(capture);
  EXPECT_EQ(capture->CountContaining("is not readable JSON"), 1);
  EXPECT_TRUE(third.Notifications().empty());
  third.Schedule(At(60, "fresh"));
  EXPECT_EQ(File()["notifications"].size(), 1u);
}

TEST_F(NotificationDesktopTest, AFileThatCannotBeWrittenIsToldOnce) {
  NotificationDesktopService service(dir_.string(), clock_);
  fs::create_directories(dir_ / "notifications.json" / "blocker");  // the rename cannot replace it
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  for (int i = 0; i < 3; ++i) service.Schedule(At(60 * (i + 1), "later"));
  engine::files::FileWriter::Shared().Flush();  // the writes fail on the writer's thread
  engine::Log::RemoveSink(capture);
  EXPECT_EQ(capture->CountContaining("NotificationDesktopService: cannot write"), 1);
  EXPECT_EQ(service.Notifications().size(), 3u) << "kept in memory all the same";
}

TEST(PushDesktopTest, TokenAndMessagesArriveOnTheServiceThread) {
  const fs::path dir = fs::temp_directory_path() / ("velmora-push-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "push_message.json")
      << R"({"from": "team", "notification": {"title": "Hi", "body": "Come", "android": {"channel_id": "CHANEL_ID"}},)"
         R"( "data": {"stage": "12", "n": 3}})";
  const auto mainThread = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::string> seen;
  std::atomic<bool> offMain{true};
  {
    PushDesktopService service(dir.string(), "tok-1");
    service.AddTokenReceived([&](const std::string& sender, const std::string& token) {
      offMain = offMain && std::this_thread::get_id() != mainThread;
      std::lock_guard lock(mutex);
      seen.push_back(sender + " token " + token);
    });
    const int messages = service.AddMessageReceived([&](const std::string&, const Tidekit::Platform::PushMessage& m) {
      offMain = offMain && std::this_thread::get_id() != mainThread;
      std::lock_guard lock(mutex);
      std::string line = "message " + m.from + " " + m.notification->title + " " + *m.notification->androidChannelId;
      for (auto& [k, v] : m.data) line += " " + k + "=" + v;
      seen.push_back(line);
    });
    service.Flush();
    service.DeliverToken("tok-2");
    service.Flush();
    service.Remove(messages);
    service.DeliverMessage({});
    service.Flush();
  }
  EXPECT_TRUE(offMain);
  EXPECT_EQ(seen, (std::vector<std::string>{"FirebaseMessaging token tok-1", "message team Hi CHANEL_ID n=3 stage=12",
                                            "FirebaseMessaging token tok-2"}));
  EXPECT_FALSE(fs::exists(dir / "push_message.json"));  // delivered once
  fs::remove_all(dir);
}

// The whole path: velmora's headless run suspends the game after ten
// seconds; the valid re-engagement messages are in the file with fire times
// counted from that moment, and a resume empties it.
TEST_F(NotificationDesktopTest, AHeadlessRunLeavesTheMessagesWhenSuspendedAndTheResumeClearsThem) {
  const std::string velmora = std::string(VELMORA_BINARY_DIR) + "/bin/velmora";
  ASSERT_TRUE(fs::exists(velmora)) << "velmora is not built: " << velmora;
  const std::string data = (dir_ / "data").string();
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--data-dir", data, "--frames", "60", "--suspend-at", "10"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Tidekit::Desktop::RunAndRead(velmora, args, 120);
  };
  ASSERT_TRUE(run({}).has_value());
  nlohmann::json f = File("data");
  ASSERT_FALSE(f["notifications"].empty());
  // The headless clock starts at 2026-01-01 09:00:00; suspended at 09:00:10.
  EXPECT_EQ(f["notifications"][0]["fireTime"], "2026-01-02 09:00:10");  // the "1d" message
  EXPECT_EQ(f["notifications"][0]["channel"], "CHANEL_ID");
  for (const auto& n : f["notifications"]) EXPECT_GT(n["fireTime"].get<std::string>(), "2026-01-01 09:00:10");

  ASSERT_TRUE(run({"--resume-after", "3600"}).has_value());
  EXPECT_TRUE(File("data")["notifications"].empty());
}

}  // namespace
