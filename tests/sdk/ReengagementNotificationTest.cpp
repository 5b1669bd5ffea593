// Re-engagement notifications: the time-span, time-of-day and repeat texts
// at their edges with their warnings, the first firing of delayed and timed
// entries, and the manager scheduling on suspend (counted from that moment)
// and cancelling on resume over a recording notification service.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/ReengagementNotificationManager.h"

namespace {

using namespace Tidekit::Notifications;
using engine::DateTime;
using Tidekit::Platform::ILocalNotificationService;
using Tidekit::Platform::LocalNotification;

TEST(ReengagementTimeSpanTest, ReadsANumberAndAUnitWord) {
  // The text is a number and a unit word, with optional spaces and in either case. Zero is the
  // same in any unit, so "0" needs none and a wrong word after it does no harm, while "1" alone is
  // refused. Negative spans are read here and only refused when an entry is validated.
  struct Case {
    const char* text;
    bool ok;
    double seconds;
  } cases[] = {
      {"1d", true, 86400},
      {" 2 Hours ", true, 7200},
      {"1.5h", true, 5400},
      {"30 min", true, 1800},
      {"500ms", true, 0.5},
      {"2w", true, 14 * 86400},
      {"45 secs", true, 45},
      {"0", true, 0},
      {"0 whatever", true, 0},
      {"-2h", true, -7200},
      {"3 fortnights", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"h", false, 0},
      {"1.2.3h", false, 0},
      {"1", false, 0},
      // More than a float holds.
      {"1000000000000000000000000000000000000000 s", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at 9 days, so a failed parse that left the span alone would show as 777600 s. The
    // rows expect 0: failure resets the span.
    Tidekit::TimeSpanSetting span{Tidekit::TimeSpanSetting::Unit::Days, 9};
    EXPECT_EQ(ReengagementNotification::TryParseTimeSpan(c.text, span), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), c.seconds) << c.text;
  }
}

TEST(ReengagementTimeOfDayTest, AcceptsOnlyATimeOfDay) {
  // Hours and minutes are required and seconds, with a fraction, are optional. The range ends
  // before 24:00: 23:59:59.5 is 82800 + 3540 + 59.5 = 86399.5 s.
  struct Case {
    const char* text;
    bool ok;
    double seconds;
  } cases[] = {
      {"19:00", true, 68400},
      {"7:30:15", true, 7 * 3600 + 30 * 60 + 15},
      {"23:59:59.5", true, 86399.5},
      {" 00:00 ", true, 0},
      {"25:00", false, 0},
      {"24:00", false, 0},
      {"19", false, 0},
      {"19:60", false, 0},
      {"1:2:3:4", false, 0},
      {"-1:00", false, 0},
      {"", false, 0},
      {"7pm", false, 0},
  };
  for (const Case& c : cases) {
    double seconds = 0;
    EXPECT_EQ(ReengagementNotification::TryParseTimeOfDay(c.text, seconds), c.ok) << c.text;
    // The seconds are compared only on success. What a failed parse leaves in them is not fixed by
    // this test.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.text;
    }
  }
}

class ReengagementEntryTest : public ::testing::Test {
 protected:
  Tidekit::testing::SdkTestHost sdk;
  // All entries are tested around one fixed day, so an expected time can be written as an hour
  // plus whole days.
  DateTime At(int hour, int minute = 0) { return DateTime::FromCivil(2026, 3, 10, hour, minute); }
  ReengagementNotification Entry(const char* delay, const char* time, const char* repeat,
                                 const char* body = "Come back") {
    // Leaves the title unset, so an entry made here takes its title from the body.
    ReengagementNotification n;
    n.body = body;
    n.delay = delay;
    n.time = time;
    n.repeat = repeat;
    return n;
  }
};

TEST_F(ReengagementEntryTest, ValidationKeepsGoodEntriesAndNamesTheTextItCouldNotRead) {
  // The repeat text is an interval, an "x" in either case and a count; further parts are ignored.
  // Without a count it is 100, with a warning. A count that is unreadable, zero or negative makes
  // the entry invalid and is reported as 0, though the warning names the -2. The century limit is
  // checked on the delay and on a single interval: 36500d passes for both, even with 100 repeats.
  // A blank body is refused without a warning.
  struct Case {
    const char* delay;
    const char* time;
    const char* repeat;
    const char* body;
    bool valid;
    int count;
    double interval;
    const char* warning;  // "" none
  } cases[] = {
      {"1d", "", "", "Come back", true, 1, 0, ""},
      {"1d", "", "1dx3", "Come back", true, 3, 86400, ""},
      {"1d", "", "1d", "Come back", true, 100, 86400, "Repeat Count 100(MaxRepeatCount) is not recomended"},
      {"1d", "", "1DX2", "Come back", true, 2, 86400, ""},
      {"1d", "", "12hx2x9", "Come back", true, 2, 43200, ""},
      {"1d", "", "1dx0", "Come back", false, 0, 86400, "The repeat count[0] is invalid"},
      {"1d", "", "1dxabc", "Come back", false, 0, 86400, "The repeat count[0] is invalid"},
      {"1d", "", "1dx-2", "Come back", false, 0, 86400, "The repeat count[-2] is invalid"},
      {"1d", "", "0dx3", "Come back", false, 0, 0, "Fail to parse repeat interval for 0dx3"},
      {"-2h", "", "", "Come back", false, 0, 0, "Fail to parse delay for -2h"},
      {"3 fortnights", "", "", "Come back", false, 0, 0, "Fail to parse delay for 3 fortnights"},
      {"", "25:00", "", "Come back", false, 0, 0, "Fail to parse time for 25:00"},
      // Spans that would carry the firing off the calendar are refused.
      {"15248000 w", "", "", "Come back", false, 0, 0,
       "The delay 15248000 w is longer than a century; the notification is not scheduled"},
      {"1d", "", "15248000wx2", "Come back", false, 0, 0,
       "The repeat interval of 15248000wx2 is longer than a century; the notification is not scheduled"},
      {"36500d", "", "36500dx100", "Come back", true, 100, 36500 * 86400.0, ""},
      {"1d", "", "", "   ", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Each row must account for its own warnings, so those of the row before are removed.
    sdk->log().Clear();
    ReengagementNotification n = Entry(c.delay, c.time, c.repeat, c.body);
    EXPECT_EQ(n.IsValid(At(9)), c.valid) << c.delay << "|" << c.time << "|" << c.repeat;
    EXPECT_EQ(n.RepeatCount(), c.count) << c.repeat;
    EXPECT_DOUBLE_EQ(n.RepeatInterval(), c.interval) << c.repeat;
    if (*c.warning) {
      EXPECT_TRUE(sdk->log().Contains(c.warning)) << c.warning;
    } else {
      // Every line contains the empty text, so this counts all lines: an entry without a warning
      // must log nothing at all.
      EXPECT_EQ(sdk->log().CountContaining(""), 0) << c.delay << "|" << c.repeat;
    }
    // Validation runs once: asking again logs nothing more.
    const int lines = sdk->log().CountContaining("");
    (void)n.IsValid(At(9));
    EXPECT_EQ(sdk->log().CountContaining(""), lines);
  }
}

TEST_F(ReengagementEntryTest, FirstFiringOfDelayedAndTimedEntries) {
  // A timed entry takes the day that the delay leads to and then the time on it. With "1d" and
  // "19:00" at 9:00, that is 19:00 tomorrow, although 24 hours from now would be 9:00. A time
  // without a delay means today while it is still ahead, else tomorrow.
  struct Case {
    const char* delay;
    const char* time;
    DateTime now;
    DateTime expected;
  } cases[] = {
      {"1d", "", At(9), At(9).AddDays(1)},
      {"90 minutes", "", At(9), At(10, 30)},
      {"", "19:00", At(9), At(19)},               // before 19:00: today
      {"", "19:00", At(20), At(19).AddDays(1)},   // after: tomorrow
      {"1d", "19:00", At(9), At(19).AddDays(1)},  // the delay's day
      {"", "19:00", At(19), At(19).AddDays(1)},   // exactly then: not ahead any more
  };
  for (const Case& c : cases) {
    ReengagementNotification n = Entry(c.delay, c.time, "");
    // Asked on a new entry before any validity check, so Schedule has to read the texts itself.
    EXPECT_EQ(n.Schedule(c.now), c.expected) << c.delay << "+" << c.time;
    EXPECT_TRUE(n.IsValid(c.now));
  }
  // No delay and no time: the first firing would be now, so never valid.
  ReengagementNotification now = Entry("", "", "");
  EXPECT_EQ(now.Type(), NotificationType::Delayed);
  EXPECT_FALSE(now.IsValid(At(9)));
}

TEST_F(ReengagementEntryTest, TextsAndLogForm) {
  // Without a title the body moves up to be the title, and a fixed line takes its place as the
  // text. With a title both are used as written.
  ReengagementNotification untitled = Entry("1d", "", "");
  EXPECT_EQ(untitled.Title(), "Come back");
  EXPECT_EQ(untitled.Body(), "Tap to play!");
  ReengagementNotification titled = Entry("1d", "", "");
  titled.title = "Dr. Velmora";
  EXPECT_EQ(titled.Title(), "Dr. Velmora");
  EXPECT_EQ(titled.Body(), "Come back");

  // The type comes first, then the original texts. A "+" stands before the time even when there is
  // no delay, and the repeat follows after a space.
  EXPECT_EQ(Entry("1d", "", "").ToString(), "[Reengagement: Delayed(1d) - Come back]");
  EXPECT_EQ(Entry("1d", "", "1dx3").ToString(), "[Reengagement: Delayed(1d 1dx3) - Come back]");
  EXPECT_EQ(Entry("", "19:00", "").ToString(), "[Reengagement: Timed(+19:00) - Come back]");
  EXPECT_EQ(Entry("1d", "19:00", "1dx2").ToString(), "[Reengagement: Timed(1d+19:00 1dx2) - Come back]");
  // An entry that fails validation shows no texts. Nothing asked for its validity before, so
  // ToString must find that out itself.
  EXPECT_EQ(Entry("1d", "", "1dx0").ToString(), "[Reengagement: Undefined]");
}

TEST(ReengagementRemoteConfigTest, ReadsTolerantlyAndKeepsOnlyValidEntries) {
  Tidekit::testing::SdkTestHost sdk;
  // One list mixes good and bad entries: a badge given as text, a delay in the past, a number in
  // place of an entry, and a badge of the wrong type. Only the second and third are lost.
  auto config = ReengagementRemoteConfig::Parse(R"({"notifications": [
      {"body": "a", "delay": "1d", "badge": "2"},
      {"body": "b", "delay": "-2h"},
      7,
      {"body": "c", "time": "19:00", "badge": true}]})");
  ASSERT_TRUE(config.has_value());
  auto valid = config->GetValidNotifications(DateTime::FromCivil(2026, 3, 10, 9));
  ASSERT_EQ(valid.size(), 2u);
  EXPECT_EQ(valid[0].Badge(), 2);
  // `true` is no number, so the badge falls back to 0 and the entry itself is kept.
  EXPECT_EQ(valid[1].Badge(), 0);
  // GetValidNotifications removes the rejected entries from the config itself, so what is printed
  // or scheduled later contains only good ones.
  EXPECT_EQ(config->notifications->size(), 2u);  // dropped for good
  EXPECT_EQ(config->ToString(),
            "ReengagementNotifications: \n  [Reengagement: Delayed(1d) - a]\n  [Reengagement: Timed(+19:00) - c]");

  EXPECT_FALSE(ReengagementRemoteConfig::Parse("not json").has_value());
  // Valid JSON without a list is still a config, only an empty one. Text that is no JSON gives no
  // config at all.
  auto empty = ReengagementRemoteConfig::Parse("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->GetValidNotifications().empty());
}

// --- The manager -----------------------------------------------------------

struct RecordingNotifications final : ILocalNotificationService {
  // Takes everything except Schedule, so a test can compare the whole list of set-up and cancel
  // calls without the notifications in between.
  std::vector<std::string> calls;
  // Emptied by CancelAllScheduled, so it holds what is still waiting to fire and not a history.
  std::vector<LocalNotification> scheduled;
  void RegisterChannel(const Tidekit::Platform::NotificationChannel& c) override {
    calls.push_back("channel " + c.id + " " + std::to_string(c.importance));
  }
  void RequestPermission(const std::string& p, std::function<void(Tidekit::Platform::PermissionAnswer)> done) override {
    calls.push_back("permission " + p);
    // Answers at once and with a refusal. The suspend test still expects its notifications, so
    // scheduling must not depend on the permission.
    done(Tidekit::Platform::PermissionAnswer::Denied);
  }
  int Schedule(const LocalNotification& n) override {
    scheduled.push_back(n);
    // Ids count from 1 and start again after a cancel, which empties the list.
    return static_cast<int>(scheduled.size());
  }
  void CancelAllScheduled() override {
    calls.push_back("cancel scheduled");
    scheduled.clear();
  }
  void CancelAllDisplayed() override { calls.push_back("cancel displayed"); }
};

// The backslashes belong to the text: it is placed inside a JSON string value, so its quotes must
// arrive escaped. The entries give one delayed notification, three timed ones through "1dx3", and
// one that is always refused.
constexpr const char* kDefaultEntries =
    R"({\"notifications\": [{\"body\": \"Your patient is waiting\", \"delay\": \"1d\", \"badge\": 1},)"
    R"({\"title\": \"Clinic\", \"body\": \"Evening rounds\", \"time\": \"19:00\", \"repeat\": \"1dx3\"},)"
    R"({\"body\": \"broken\", \"delay\": \"-2h\"}]})";

class ReengagementManagerTest : public ::testing::Test {
 protected:
  // The manager registers its channel as soon as its instance is created, so the service and the
  // clock must be in place before a test first asks for the instance.
  ReengagementManagerTest() {
    Tidekit::Platform::ServiceSlot<ILocalNotificationService>::Install(service);
    // 09:00 local time.
    sdk->clock().SetNow(DateTime::FromCivil(2026, 3, 10, 9));
  }
  ~ReengagementManagerTest() override { Tidekit::Platform::ServiceSlot<ILocalNotificationService>::Clear(); }
  // Call this before the first Instance(), which reads the settings. `extra` is put behind the
  // last value inside the object, so it must begin with a comma or be empty.
  void Settings(const std::string& extra) {
    sdk->engine().resources().SetOverride(
        "Settings/ReengagementNotificationManager",
        std::string(R"({"showsDebugLog": true, "defaultReengagementRemoteConfigJson": ")") + kDefaultEntries + "\"" +
            extra + "}");
  }
  // The messages come from the settings' default JSON in a development build.
  Tidekit::testing::SdkTestHost sdk{Tidekit::testing::DevelopmentBuild()};
  Tidekit::testing::InstalledFakes fakes;
  std::shared_ptr<RecordingNotifications> service = std::make_shared<RecordingNotifications>();
};

TEST_F(ReengagementManagerTest, SuspendSchedulesFromThatMomentAndResumeCancelsEverything) {
  Settings("");
  auto& manager = ReengagementNotificationManager::Instance();
  // Start-up registers the channel and asks for permission, then clears whatever is scheduled or
  // displayed, so nothing from before stays while the game runs.
  EXPECT_EQ(service->calls,
            (std::vector<std::string>{"channel CHANEL_ID 4", "permission android.permission.POST_NOTIFICATIONS",
                                      "cancel scheduled", "cancel displayed"}));
  EXPECT_TRUE(sdk->log().Contains("PermissionDenied"));
  EXPECT_TRUE(sdk->log().Contains("Fail to parse delay for -2h"));
  EXPECT_TRUE(manager.isListeningToLifecycle());
  EXPECT_TRUE(service->scheduled.empty());  // nothing while the game runs

  sdk->clock().Advance(3600);  // suspended at 10:00
  auto& app = sdk->engine().application();
  app.Suspend();
  // One delayed notification and three repeats of the timed one. The entry with the negative delay
  // adds none.
  ASSERT_EQ(service->scheduled.size(), 4u);
  EXPECT_TRUE(sdk->log().Contains("Schedule and save 4 notifications in total."));
  const LocalNotification& delayed = service->scheduled[0];
  // One day after the suspension at 10:00, not after the start at 9:00.
  EXPECT_EQ(delayed.fireTime, DateTime::FromCivil(2026, 3, 11, 10));
  EXPECT_EQ(delayed.title, "Your patient is waiting");
  EXPECT_EQ(delayed.text, "Tap to play!");
  EXPECT_EQ(delayed.number, 1);
  EXPECT_EQ(delayed.channelId, "CHANEL_ID");
  EXPECT_EQ(delayed.smallIcon, "ic_stat_notify_small");
  // At 10:00 the 19:00 of the same day is still ahead, so the repeats fall on the 10th, 11th and
  // 12th.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(service->scheduled[1 + i].fireTime, DateTime::FromCivil(2026, 3, 10 + i, 19));
    EXPECT_EQ(service->scheduled[1 + i].title, "Clinic");
    EXPECT_EQ(service->scheduled[1 + i].text, "Evening rounds");
  }

  // Removes the start-up calls, so the comparison below sees only what resuming does.
  service->calls.clear();
  sdk->clock().Advance(600);
  app.Resume(600);
  EXPECT_EQ(service->calls, (std::vector<std::string>{"cancel scheduled", "cancel displayed"}));
  EXPECT_TRUE(service->scheduled.empty());

  // The next suspension counts from its own moment: 20:00 is past 19:00.
  sdk->clock().SetNow(DateTime::FromCivil(2026, 3, 10, 20));
  app.Suspend();
  ASSERT_EQ(service->scheduled.size(), 4u);
  EXPECT_EQ(service->scheduled[0].fireTime, DateTime::FromCivil(2026, 3, 11, 20));
  EXPECT_EQ(service->scheduled[1].fireTime, DateTime::FromCivil(2026, 3, 11, 19));
}

TEST_F(ReengagementManagerTest, SwitchedOffNothingIsRegisteredScheduledOrCancelled) {
  Settings(R"(, "useNotifications": false)");
  auto& manager = ReengagementNotificationManager::Instance();
  sdk->engine().application().Suspend();
  sdk->engine().application().Resume(10);
  // Even a direct call must not reach the service while notifications are switched off.
  manager.localPushNotification().AllClear();
  EXPECT_TRUE(service->calls.empty());
  EXPECT_TRUE(service->scheduled.empty());
  EXPECT_FALSE(manager.isListeningToLifecycle());
}

TEST_F(ReengagementManagerTest, WithoutValidEntriesNothingIsEverScheduled) {
  // Replaces the settings as a whole, since Settings() always brings the default entries along.
  // This one entry has neither delay nor time, so it would fire at once and is not valid.
  sdk->engine().resources().SetOverride(
      "Settings/ReengagementNotificationManager",
      R"({"showsDebugLog": true, "defaultReengagementRemoteConfigJson": "{\"notifications\": [{\"body\": \"x\"}]}"})");
  auto& manager = ReengagementNotificationManager::Instance();
  EXPECT_TRUE(sdk->log().Contains("NO valid reengagement notifications. The config may be wrong."));
  // With nothing to schedule the manager does not follow suspend and resume at all, so the
  // suspension below has no effect.
  EXPECT_FALSE(manager.isListeningToLifecycle());
  sdk->engine().application().Suspend();
  EXPECT_TRUE(service->scheduled.empty());
  EXPECT_FALSE(manager.DecodeDefaultReengagementRemoteConfigJson());
}

TEST_F(ReengagementManagerTest, RemoteValueWinsAndAMissingOneFallsBackToTheDefault) {
  struct Case {
    const char* remote;  // null: no remote value
    const char* expectedTitle;
  } cases[] = {
      {R"({"notifications": [{"title": "From afar", "body": "b", "delay": "2h"}]})", "From afar"},
      {nullptr, "Your patient is waiting"},
      {"", "Your patient is waiting"},
  };
  for (const Case& c : cases) {
    // Each case needs a manager that has not read its config yet. The reset drops the shared
    // instances, so the main-thread container is started again right after it.
    Tidekit::ProcessStatics::ResetAll();
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Settings(R"(, "modeInDevelopmentBuild": "RemoteConfig")");
    fakes.remoteConfig->remote.clear();
    // The null case leaves the key out while the empty text is stored as a real remote value. Both
    // must lead to the default.
    if (c.remote) fakes.remoteConfig->remote["reengagement"] = c.remote;
    Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
    // Firebase has to be ready before the manager is created, and the fetch is held back until
    // ReleaseFetch. This makes the time in between visible to the test.
    fakes.firebase->ReleaseDependencies();
    sdk->Step();
    auto& manager = ReengagementNotificationManager::Instance();
    // Holds for the fallback cases too: the default is not used early, only once the fetch has
    // ended without a usable value.
    EXPECT_FALSE(manager.reengagementConfig.has_value());  // waits for the fetch
    fakes.remoteConfig->ReleaseFetch();
    sdk->Step(2);
    ASSERT_TRUE(manager.reengagementConfig.has_value()) << (c.remote ? c.remote : "none");
    // The first default entry has no title, so its body is what Title() gives.
    EXPECT_EQ(manager.reengagementConfig->notifications->front().Title(), c.expectedTitle);
  }
}

TEST_F(ReengagementManagerTest, PushMessagesAreLoggedButTheTokenNeverIs) {
  Settings("");
  auto& manager = ReengagementNotificationManager::Instance();
  // The start-up lines go, because the check at the end compares the complete log.
  sdk->log().Clear();
  manager.OnTokenReceived("FirebaseMessaging", "tok-SECRET-123");
  Tidekit::Platform::PushMessage message;
  message.notification = Tidekit::Platform::PushMessage::Notification{"Hi", "There", std::string("CHANEL_ID")};
  message.from = "sender-1";
  message.data = {{"stage", "12"}};
  manager.OnMessageReceived("FirebaseMessaging", message);
  EXPECT_EQ(sdk->log().CountContaining("tok-SECRET-123"), 0);
  // The whole log is compared in order, so an added line would fail here, and so would one that
  // showed the token. Data pairs follow their heading with two spaces of indent.
  EXPECT_EQ(sdk->log().Lines(), (std::vector<std::string>{"Received Registration Token", "Received a new message",
                                                          "title: Hi", "body: There", "android channel_id: CHANEL_ID",
                                                          "from: sender-1", "data:", "  stage: 12"}));
}

}  // namespace
