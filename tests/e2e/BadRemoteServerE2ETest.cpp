// The velmora executable against remote-configuration servers that answer
// badly: malformed JSON, a document that is not an object, 64 MB, HTTP 500,
// a redirect loop, a redirect to a local file, an HTML page, a drip of one
// byte at a time, a server that never answers, nobody listening, and values
// no setting can take (nan, huge numbers, wrong types). Every run starts
// and clears its stage within the configured fetch time-out (in game time,
// plus the time a stage takes), with the defaults; the configuration kept
// from the last good fetch is not replaced by what the bad server sent.
//
// The run's content is a copy of the shipped content whose fetch time-outs
// are two seconds, so that the silent servers cost little.
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

// The download's time-out, in real seconds.
constexpr double kFetchTimeoutSeconds = 2;
// The game's wait for the fetch, in game time. A headless run's game time
// runs about twenty times ahead of real time, so ten game seconds are half a
// real one: under the load of eleven runs side by side (and a build beside
// them) a good answer from the loopback server missed it. A minute of game
// time is a few real seconds; the download's own real time-out above still
// ends every bad case first.
constexpr double kGameWaitSeconds = 60;

// The answers of the bad servers, by path.
class BadServers {
 public:
  explicit BadServers(const fs::path& fileTarget) {
    auto jsonAnswer = [](std::string body, int status = 200) {
      return [body, status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "application/json");
      };
    };
    server_.Get("/good", jsonAnswer(R"({"interval_from_open_seconds": 45, "velmora_test_marker": "good"})"));
    server_.Get("/malformed", jsonAnswer(R"({"interval_from_open_seconds": 1, "velmora_test_marker": )"));
    server_.Get("/not-an-object", jsonAnswer(R"(["interval_from_open_seconds", 1])"));
    server_.Get("/http-500", jsonAnswer(R"({"velmora_test_marker": "from an error page"})", 500));
    server_.Get("/html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<!doctype html><html><body><h1>It works!</h1></body></html>", "text/html");
    });
    server_.Get("/redirect-loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/redirect-loop"); });
    const std::string fileUrl = "file://" + fileTarget.string();
    server_.Get("/redirect-to-file",
                [fileUrl](const httplib::Request&, httplib::Response& res) { res.set_redirect(fileUrl); });
    // 64 MB that begin like a document, sent as fast as the client takes them.
    server_.Get("/64mb", [this](const httplib::Request&, httplib::Response& res) {
      constexpr size_t kSize = size_t{64} << 20;
      res.set_content_provider(kSize, "application/json", [this](size_t offset, size_t, httplib::DataSink& sink) {
        std::string chunk(64 * 1024, ' ');
        if (offset == 0) chunk.replace(0, 23, R"({"velmora_test_marker":)");
        chunk.resize(std::min(chunk.size(), kSize - offset));
        return !stopping_ && sink.write(chunk.data(), chunk.size());
      });
    });
    // One byte every 200 ms, for as long as the client listens.
    server_.Get("/slow-loris", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
        const std::string doc = R"({"velmora_test_marker": "dripped"})";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const char c = offset < doc.size() - 1 ? doc[offset] : ' ';
        return !stopping_ && sink.write(&c, 1);
      });
    });
    server_.Get("/bad-values", jsonAnswer(R"({
      "interval_from_last_interstitial_ad_seconds": "nan",
      "interval_from_install_seconds": "inf",
      "interval_from_open_seconds": "-1e30",
      "interval_from_reward_ad_seconds": {"seconds": 30},
      "count_from_last_interstitial_ad": 99999999999,
      "use_reward_get_tool": "maybe",
      "use_pre_ads_dialog": 2
    })"));
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 400 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // A server that takes the connection and never says a word: it listens,
    // the system accepts for it, and nobody reads.
    silent_ = ListenOnLoopback(&silentPort_);
    // And a port where nobody listens at all.
    const int closed = ListenOnLoopback(&closedPort_);
    if (closed >= 0) ::close(closed);
  }
  ~BadServers() {
    stopping_ = true;
    server_.stop();
    thread_.join();
    if (silent_ >= 0) ::close(silent_);
  }
  BadServers(const BadServers&) = delete;
  BadServers& operator=(const BadServers&) = delete;

  [[nodiscard]] bool running() const { return server_.is_running() && silent_ >= 0; }
  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  [[nodiscard]] std::string SilentUrl() const { return "http://127.0.0.1:" + std::to_string(silentPort_) + "/rc.json"; }
  [[nodiscard]] std::string ClosedUrl() const { return "http://127.0.0.1:" + std::to_string(closedPort_) + "/rc.json"; }

 private:
  static int ListenOnLoopback(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd);
      return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
  }

  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  int silent_ = -1;
  int silentPort_ = 0;
  int closedPort_ = 0;
};

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// The shipped content with the download's time-out set to
// kFetchTimeoutSeconds and the game's wait for the fetch to kGameWaitSeconds.
void MakeContent(const fs::path& content) {
  fs::copy(VELMORA_SOURCE_DIR "/assets", content, fs::copy_options::recursive);
  auto edit = [&](const char* file, auto change) {
    auto j = nlohmann::json::parse(e2eproc::ReadAll(content / file), nullptr, true, true);
    change(j);
    WriteText(content / file, j.dump(2));
  };
  edit("Settings/DesktopDevice.json",
       [](nlohmann::json& j) { j["remoteConfigTimeoutSeconds"] = kFetchTimeoutSeconds; });
  edit("Settings/RemoteConfigManager.json", [](nlohmann::json& j) {
    j["timeout"] = {{"unit", "Seconds"}, {"amount", kGameWaitSeconds}};
  });
}

// The game seconds of a stage line ("..., coins +48, 12.6 s").
double StageSeconds(const std::string& line) {
  const size_t comma = line.rfind(", ");
  return comma == std::string::npos ? -1 : std::atof(line.c_str() + comma + 2);
}

struct BadCase {
  const char* name;
  std::string url;
  /// Keys the run must name in a warning (bad values) instead of using them.
  std::vector<std::string> refusedKeys;
};

TEST(BadRemoteServerE2E, EveryBadServerLeavesTheDefaultsAndTheKeptConfiguration) {
  const fs::path work = e2eproc::MakeTempDir("velmora-bad-server");
  const fs::path content = work / "content";
  MakeContent(content);
  const fs::path fileTarget = work / "local.json";
  WriteText(fileTarget, R"({"velmora_test_marker": "read from a local file"})");
  BadServers servers(fileTarget);
  ASSERT_TRUE(servers.running());

  auto play = [&](const fs::path& data, const std::string& url, const std::string& name) {
    return e2eproc::Command{{e2eproc::VelmoraBinary(), "--headless", "--autoplay", "1", "--seed", "7", "--content-dir",
                             content.string(), "--data-dir", data.string(), "--remote-config", url},
                            {},
                            (work / name).string()};
  };
  // A good fetch first: its values are the kept configuration.
  const fs::path base = work / "base";
  const auto good = e2eproc::RunSideBySide({play(base, servers.Url("/good"), "good")}, 300)[0];
  ASSERT_TRUE(good.exited && good.exitCode == 0) << good.Describe();
  const auto goodStages = e2eproc::StageLines(good.out);
  ASSERT_EQ(goodStages.size(), 1u) << good.Describe();
  const fs::path keptFile = fs::path("remote_config") / "fetched.json";
  const std::string kept = e2eproc::ReadAll(base / keptFile);
  ASSERT_NE(kept.find("\"good\""), std::string::npos) << kept;
  const double stageSeconds = StageSeconds(goodStages[0]);

  const std::vector<BadCase> cases = {
      {"malformed JSON", servers.Url("/malformed"), {}},
      {"not an object", servers.Url("/not-an-object"), {}},
      {"64 MB", servers.Url("/64mb"), {}},
      {"HTTP 500", servers.Url("/http-500"), {}},
      {"redirect loop", servers.Url("/redirect-loop"), {}},
      {"redirect to file://", servers.Url("/redirect-to-file"), {}},
      {"HTML", servers.Url("/html"), {}},
      {"slow-loris", servers.Url("/slow-loris"), {}},
      {"never answers", servers.SilentUrl(), {}},
      {"nobody listens", servers.ClosedUrl(), {}},
      {"bad values",
       servers.Url("/bad-values"),
       {"interval_from_last_interstitial_ad_seconds", "interval_from_install_seconds", "interval_from_open_seconds",
        "interval_from_reward_ad_seconds", "count_from_last_interstitial_ad", "use_reward_get_tool",
        "use_pre_ads_dialog"}},
  };
  std::vector<e2eproc::Command> runs;
  for (size_t i = 0; i < cases.size(); ++i) {
    const fs::path data = work / ("case" + std::to_string(i));
    fs::copy(base, data, fs::copy_options::recursive);
    runs.push_back(play(data, cases[i].url, "case" + std::to_string(i)));
  }
  // The guard only stops a hung run; the bound that counts is in game time.
  const auto outcomes = e2eproc::RunSideBySide(runs, 300);

  for (size_t i = 0; i < cases.size(); ++i) {
    const BadCase& c = cases[i];
    const e2eproc::Outcome& o = outcomes[i];
    SCOPED_TRACE(c.name);
    const fs::path data = work / ("case" + std::to_string(i));
    EXPECT_TRUE(o.exited && o.exitCode == 0) << o.Describe();
    const auto stages = e2eproc::StageLines(o.out);
    ASSERT_EQ(stages.size(), 1u) << o.Describe();
    EXPECT_EQ(stages[0].rfind("stage 1 cleared: level 2,", 0), 0u) << stages[0];
    // The wait for the fetch is at most the time-out: the stage takes what
    // the good run's took, plus that, plus a little for the screens.
    EXPECT_LE(StageSeconds(stages[0]), stageSeconds + kGameWaitSeconds + 3) << stages[0];
    if (c.refusedKeys.empty()) {
      // Nothing of the bad answer is kept: the last good fetch stays.
      EXPECT_EQ(e2eproc::ReadAll(data / keptFile), kept);
    } else {
      for (const std::string& key : c.refusedKeys) {
        bool warned = false;
        std::istringstream lines(o.err);
        for (std::string l; std::getline(lines, l);)
          warned = warned || (l.find("warning") != std::string::npos && l.find(key) != std::string::npos);
        EXPECT_TRUE(warned) << "no warning names " << key << "\n" << o.Describe();
      }
    }
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}

}  // namespace
