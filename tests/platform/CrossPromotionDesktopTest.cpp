// Cross-promotion on the desktop: the procedural clips (one name, one look;
// two names, two looks; a seamless loop) and an impression sent through the
// libcurl client to a loopback server with its tracking parameters.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/TestHost.h"
#include "engine/resources/Resources.h"
#include "platform/desktop/services/HttpCurlClient.h"
#include "platform/desktop/services/VideoProceduralPlayback.h"
#include "sdk/core/ProcessStatics.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/CrossPromotionAdManager.h"

namespace {

using Tidekit::Desktop::ProceduralClip;
using Tidekit::Desktop::VideoProceduralPlayback;

// Two openings of one name are compared with a second name at the same moment, 0.3 s in, so a
// difference can only come from the name. An empty name gives no clip at all.
TEST(CrossPromotionDesktopTest, ClipsLookLikeTheirNamesAndLoopSeamlessly) {
  VideoProceduralPlayback playback;
  EXPECT_EQ(playback.Open(""), nullptr);
  auto a = playback.Open("nailclinic_loop");
  auto again = playback.Open("nailclinic_loop");
  auto b = playback.Open("toothdoctor_loop");
  ASSERT_TRUE(a && again && b);
  const double d = a->DurationSeconds();
  EXPECT_GE(d, 2.5);
  EXPECT_LE(d, 4.0);
  const auto f0 = a->FrameAt(0.3), g0 = again->FrameAt(0.3), h0 = b->FrameAt(0.3);
  EXPECT_EQ(f0.r, g0.r);
  EXPECT_EQ(f0.sprite, g0.sprite);
  // One differing colour channel is enough to tell the two clips apart.
  EXPECT_FALSE(f0.r == h0.r && f0.g == h0.g && f0.b == h0.b);
  // The end of the loop meets its start.
  const auto start = a->FrameAt(0), end = a->FrameAt(d - 1e-6);
  // The end frame was taken a microsecond before the full duration, so it is still the last moment
  // of the loop and not its start again.
  EXPECT_NEAR(start.r, end.r, 1e-3);
  EXPECT_NEAR(start.g, end.g, 1e-3);
  EXPECT_NEAR(start.b, end.b, 1e-3);
  // Steps of 0.05 s give roughly 50 to 80 samples for the allowed durations, each checked for a
  // fill and colours within 0 to 1.
  for (double t = 0; t < d; t += 0.05) {
    const auto f = a->FrameAt(t);
    EXPECT_GE(f.fillAmount, 0.0f);
    EXPECT_LE(f.fillAmount, 1.0f);
    EXPECT_GE(std::min({f.r, f.g, f.b}), 0.0f);
    EXPECT_LE(std::max({f.r, f.g, f.b}), 1.0f);
  }
}

TEST(CrossPromotionDesktopTest, AnImpressionIsAGetWithTheTrackingParameters) {
  httplib::Server server;
  // The handler runs on a server thread, so the query is written under a lock and the hit count is
  // atomic.
  std::mutex mutex;
  std::string query;
  std::atomic<int> hits{0};
  server.Get("/imp", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      query = req.get_param_value("advertising_id") + "|" + req.get_param_value("bundle_id") + "|" +
              req.get_param_value("platform");
    }
    ++hits;
    res.set_content("counted", "text/plain");
  });
  // Binding before the thread starts makes the port known here, and letting the system pick it
  // avoids clashes with other processes. The loop below waits up to one second for the server to
  // run.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IHttpClient>::Install(
      std::make_shared<Tidekit::Desktop::HttpCurlClient>());
  {
    // The host lives in its own scope: the statics are reset while it still exists, and the
    // client's slot is cleared only after it is gone.
    engine::TestHost host;
    host.engine().application().identifier = "com.velmora.eardoctor";
    host.engine().resources().SetOverride("Settings/CrossPromotionAdManager",
                                          R"({"presetCrossPromotionAdSettings": []})");
    auto& manager = Tidekit::CrossPromotion::CrossPromotionAdManager::Instance();
    manager.AdvertisingId = "ad-7";
    Tidekit::CrossPromotion::CrossPromotionAdSetting app;
    manager.SendRequest(manager.AddLinkParameters("http://127.0.0.1:" + std::to_string(port) + "/imp", app));
    // The answer is logged from the worker thread; wait for it in real time.
    for (int i = 0; i < 500 && !host.log().Contains("Received: counted"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(host.log().Contains("Received: counted"));
    Tidekit::ProcessStatics::ResetAll();
  }
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::IHttpClient>::Clear();
  // Stopping the server makes listen_after_bind return, so the join can finish. After the join no
  // handler is running, and query can be read without the lock.
  server.stop();
  thread.join();
  EXPECT_EQ(hits, 1);
  // The platform parameter is "android" even though the request comes from the desktop client.
  EXPECT_EQ(query, "ad-7|com.velmora.eardoctor|android");
}

}  // namespace
