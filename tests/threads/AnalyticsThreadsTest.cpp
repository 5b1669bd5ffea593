// Ad revenue and ad events arrive on the ad network's reporting threads
// while the main thread runs frames: every report is processed once, on the
// main thread, and the event log and the store are touched from there only.
// Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/TestHost.h"
#include "sdk/ads/AdRevenue.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/ProcessStatics.h"

namespace {

using namespace Tidekit::Analytics;

class CountingAdapter final : public AnalyticsAdapter {
 public:
  bool SendEventRaw(const IEventKey& key, const std::vector<EventValue>&) override {
    if (!Tidekit::MainThreadActionContainer::IsInMainThread()) ++offMain;
    if (key.EventName() == "ad_revenue_paid")
      ++revenues;
    else
      ++others;
    return true;
  }
  std::string_view TypeName() const override { return "CountingAdapter"; }
  int revenues = 0, others = 0, offMain = 0;  // under the manager's lock
};

TEST(AnalyticsThreadsTest, ReportsFromReportingThreadsAreHandledAtOnceOnThoseThreads) {
  {
    engine::TestHost host;
    host.engine().application().platform = engine::RuntimePlatform::IPhonePlayer;
    Tidekit::MainThreadActionContainer::EnsureStarted();
    auto counter = std::make_shared<CountingAdapter>();
    auto& manager = AnalyticsManager::Instance();
    manager.AddAdapter(counter);

    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<int> done{0};
    std::vector<std::thread> reporters;
    for (int t = 0; t < kThreads; ++t) {
      reporters.emplace_back([&, t] {
        for (int i = 0; i < kPerThread; ++i) {
          Tidekit::Ads::AdRevenue r(0.001, "USD", "net", Tidekit::Ads::AdType::Interstitial, "u", "p", "exact");
          r.SetAdFormat("INTER");
          manager.SendAdRevenueEvent(r);
          manager.SendEvent(DefaultEventKeys::StartRewardAdKey(), "reward_" + std::to_string(t));
          // A milestone made on the spot, sent once however many threads try.
          manager.SendUniqueEvent(EventKey<>("interstitial_impression_001"));
        }
        done.fetch_add(1);
      });
    }
    for (int frames = 0; done.load() < kThreads && frames < 100000; ++frames) host.Step();
    for (auto& r : reporters) r.join();
    host.Step(2);

    EXPECT_EQ(counter->revenues, kThreads * kPerThread);
    EXPECT_EQ(counter->others, kThreads * kPerThread + 1);
    EXPECT_EQ(counter->offMain, counter->revenues + counter->others);  // none waited for the main thread
    auto names = manager.GetSentEventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "interstitial_impression_001"), 1);
    Tidekit::ProcessStatics::ResetAll();
  }
}

}  // namespace
