// The desktop remote-config client against a small HTTP server on loopback:
// fetch, throttling by cache expiration, time-out, failure then retry, and
// values that become current only on activate. Then the whole manager cycle
// through the analytics wrapper's readiness.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "engine/app/Files.h"
#include "engine/core/TestHost.h"
#include "platform/desktop/services/AnalyticsDesktopServices.h"
#include "platform/desktop/services/FirebaseDesktopService.h"
#include "platform/desktop/services/HttpCurlClient.h"
#include "platform/desktop/services/RemoteConfigDesktopService.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "tests/platform/StepUntilAnswered.h"

namespace {

// Steps frames until `done()` holds, giving the services' own threads a
// moment of real time after each frame; false after `maxRealSeconds`.
using platformtest::StepUntilAnswered;

using Tidekit::Desktop::HttpCurlClient;
using Tidekit::Desktop::RemoteConfigDesktopService;
using Tidekit::Platform::TaskStatus;

// A loopback server whose answer the test sets; it stops with the fixture.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/rc.json", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
      std::lock_guard lock(mutex_);
      res.status = status;
      res.set_content(body, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rc.json"; }
  void Answer(int s, std::string b) {
    std::lock_guard lock(mutex_);
    status = s;
    body = std::move(b);
  }
  std::atomic<int> hits{0};
  std::atomic<int> delayMs{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  int status = 200;
  std::string body = "{}";
};

TaskStatus Fetch(RemoteConfigDesktopService& s, double cacheExpiration) {
  std::promise<TaskStatus> done;
  s.FetchAsync(cacheExpiration, [&](TaskStatus t) { done.set_value(t); });
  auto f = done.get_future();
  EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  return f.get();
}

bool Activate(RemoteConfigDesktopService& s) {
  std::promise<bool> done;
  s.ActivateAsync([&](TaskStatus, bool activated) { done.set_value(activated); });
  return done.get_future().get();
}

class RemoteConfigDesktopTest : public ::testing::Test {
 protected:
  engine::TestHost host;
  LoopbackServer server;
  std::unique_ptr<RemoteConfigDesktopService> Make(double timeout = 2.0, std::string url = "") {
    return std::make_unique<RemoteConfigDesktopService>(
        RemoteConfigDesktopService::Options{url.empty() ? server.Url() : url, host.dataDir(), timeout}, host.clock(),
        std::make_shared<HttpCurlClient>());
  }
};

TEST_F(RemoteConfigDesktopTest, FetchThrottleTimeoutRetryAndActivate) {
  server.Answer(200, R"({"interval": 45, "rewarded": true, "title": "hello", "rules": {"a": 1}})");
  auto rc = Make(0.5);

  // Fetched values are not current until activated.
  EXPECT_EQ(Fetch(*rc, 3600), TaskStatus::RanToCompletion);
  EXPECT_EQ(server.hits, 1);
  EXPECT_EQ(rc->GetValue("interval").source(), Tidekit::Platform::RemoteConfigValue::Source::Static);
  EXPECT_TRUE(Activate(*rc));
  EXPECT_EQ(rc->GetValue("interval").LongValue(), std::optional<int64_t>(45));
  EXPECT_EQ(rc->GetValue("rewarded").BooleanValue(), std::optional<bool>(true));
  EXPECT_EQ(rc->GetValue("title").StringValue(), "hello");
  EXPECT_EQ(rc->GetValue("rules").StringValue(), R"({"a":1})");
  EXPECT_FALSE(Activate(*rc));  // nothing new

  // Within the cache expiration no request goes out, also in the next run.
  EXPECT_EQ(Fetch(*rc, 3600), TaskStatus::RanToCompletion);
  EXPECT_EQ(server.hits, 1);
  rc = Make(0.5);
  EXPECT_EQ(rc->GetValue("interval").LongValue(), std::optional<int64_t>(45));  // activated last run
  EXPECT_EQ(Fetch(*rc, 3600), TaskStatus::RanToCompletion);
  EXPECT_EQ(server.hits, 1);
  // Once it has passed (simulated time), it fetches again.
  host.clock().Advance(3601);
  server.Answer(200, R"({"interval": 60})");
  EXPECT_EQ(Fetch(*rc, 3600), TaskStatus::RanToCompletion);
  EXPECT_EQ(server.hits, 2);

  // A slow server times out; a failing one faults; values stay as they were.
  server.delayMs = 1500;
  EXPECT_EQ(Fetch(*rc, 0), TaskStatus::Faulted);
  server.delayMs = 0;
  server.Answer(500, "oops");
  EXPECT_EQ(Fetch(*rc, 0), TaskStatus::Faulted);
  server.Answer(200, "not json");
  EXPECT_EQ(Fetch(*rc, 0), TaskStatus::Faulted);
  server.Answer(200, "[1, 2]");
  EXPECT_EQ(Fetch(*rc, 0), TaskStatus::Faulted);
  EXPECT_EQ(rc->GetValue("interval").LongValue(), std::optional<int64_t>(45));

  // The retry succeeds.
  server.Answer(200, R"({"interval": 90})");
  EXPECT_EQ(Fetch(*rc, 0), TaskStatus::RanToCompletion);
  EXPECT_TRUE(Activate(*rc));
  EXPECT_EQ(rc->GetValue("interval").LongValue(), std::optional<int64_t>(90));
}

TEST_F(RemoteConfigDesktopTest, UnreachableNoUrlAndLocalFiles) {
  auto down = Make(0.5, "http://127.0.0.1:1/rc.json");
  EXPECT_EQ(Fetch(*down, 0), TaskStatus::Faulted);
  auto other = Make(0.5, "ftp://127.0.0.1/rc.json");
  EXPECT_EQ(Fetch(*other, 0), TaskStatus::Faulted);

  const std::string file = engine::files::Join(host.dataDir(), "local_rc.json");
  ASSERT_TRUE(engine::files::WriteFileAtomic(file, R"({"k": "v"})"));
  auto local = Make(0.5, file);
  EXPECT_EQ(Fetch(*local, 0), TaskStatus::RanToCompletion);
  EXPECT_TRUE(Activate(*local));
  EXPECT_EQ(local->GetValue("k").StringValue(), "v");

  // Defaults answer until a remote value is active; no URL is an empty document.
  auto none = std::make_unique<RemoteConfigDesktopService>(RemoteConfigDesktopService::Options{"", "", 1}, host.clock(),
                                                           nullptr);
  none->SetDefaults({{"d", int64_t{3}}});
  EXPECT_EQ(Fetch(*none, 0), TaskStatus::RanToCompletion);
  EXPECT_EQ(none->GetValue("d").LongValue(), std::optional<int64_t>(3));
  EXPECT_EQ(none->Keys(), std::vector<std::string>{"d"});
  EXPECT_EQ(RemoteConfigDesktopService::UrlForLog("https://user:pw@host/x?token=1"), "https://host/x");
}

TEST_F(RemoteConfigDesktopTest, AKeptFileThatCannotBeUsedIsSetAsideAndTheDefaultsAnswer) {
  const std::string dir = engine::files::Join(host.dataDir(), "remote_config");
  const std::string fetched = engine::files::Join(dir, "fetched.json");
  const std::string active = engine::files::Join(dir, "active.json");
  struct Case {
    const char* file;
    const char* text;  // nullptr: a directory stands there
    const char* why;
  };
  const Case cases[] = {
      {"fetched.json", R"({"url": 5})", "has a member of the wrong type"},
      {"fetched.json", R"({"fetchedAtUtc": "x"})", "has a member of the wrong type"},
      {"fetched.json", R"({"values": [1]})", "has a member of the wrong type"},
      {"active.json", R"({"values": "k"})", "has a member of the wrong type"},
      {"active.json", "{\"values\": {", "is not readable"},
      {"active.json", "[]", "is not readable"},
      {"active.json", nullptr, "cannot be read (it is a directory)"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::files::WriteFileAtomic(fetched, R"({"url": "u", "fetchedAtUtc": 1, "values": {"k": "f"}})"));
    ASSERT_TRUE(engine::files::WriteFileAtomic(active, R"({"values": {"k": "a"}})"));
    const std::string path = engine::files::Join(dir, c.file);
    std::filesystem::remove(path);
    if (c.text)
      ASSERT_TRUE(engine::files::WriteFileAtomic(path, c.text));
    else
      std::filesystem::create_directories(path + "/inside");
    host.log().Clear();
    std::unique_ptr<RemoteConfigDesktopService> rc;
    ASSERT_NO_THROW(rc = Make(0.5, "file:///nonexistent")) << c.text;
    rc->SetDefaults({{"k", std::string("default")}});
    EXPECT_EQ(host.log().CountContaining("RemoteConfig: " + path + " " + c.why + "; it is not used; kept aside as " +
                                         path + ".corrupt"),
              1)
        << (c.text ? c.text : "directory");
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt")) << "kept for a look";
    EXPECT_FALSE(std::filesystem::exists(path)) << "never overwritten by the next write";
    // The other file is still used: active.json is what answers.
    const bool activeBad = std::string(c.file) == "active.json";
    EXPECT_EQ(rc->GetValue("k").StringValue(), activeBad ? "default" : "a") << (c.text ? c.text : "directory");
  }
}

TEST_F(RemoteConfigDesktopTest, ManagerCycleThroughTheDesktopServices) {
  Tidekit::MainThreadActionContainer::EnsureStarted();
  server.Answer(200, R"({"interstitial_interval": 5000000000})");
  Tidekit::Desktop::DesktopAnalyticsOptions options;
  options.dataDir = host.dataDir();
  options.remoteConfigUrl = server.Url();
  options.startDelaySeconds = 2.0;
  {
    Tidekit::Desktop::DesktopAnalyticsServices services(options, host.clock());
    auto& rc = Tidekit::RemoteConfig::RemoteConfigManager::Instance();
    Tidekit::Analytics::FirebaseAnalytics::Instance().Activate(true);
    std::optional<bool> activated;
    rc.FetchAsyncAndActivateFetched([&](bool ok) { activated = ok; });
    host.StepSeconds(1.5);
    EXPECT_EQ(rc.state(), Tidekit::RemoteConfig::RemoteConfigManager::State::Fetching);  // analytics not ready yet
    EXPECT_TRUE(StepUntilAnswered(
        host, [&] { return activated.has_value(); }, 10));
    EXPECT_EQ(activated, std::optional(true));
    EXPECT_EQ(rc.GetInt("interstitial_interval", 30), 30) << "beyond 32 bits: the default";
    EXPECT_EQ(rc.GetLong("interstitial_interval", 30), 5000000000LL);
    Tidekit::ProcessStatics::ResetAll();  // the wrappers let go of the services first
  }
}

}  // namespace
