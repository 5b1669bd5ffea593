// The analytics manager: fan-out in adapter order, the persisted event log
// and unique sends, attribution records, ad revenue rules, and the adapters
// and filters that decide which service gets what.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/resources/Resources.h"
#include "sdk/ads/AdRevenue.h"
#include "sdk/analytics/AdjustAnalyticsAdapter.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/DefaultEventKeys.h"
#include "sdk/analytics/EngineAnalyticsAdapter.h"
#include "sdk/analytics/LogAnalyticsAdapter.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

using namespace Tidekit::Analytics;
using Tidekit::Ads::AdRevenue;
using Tidekit::Ads::AdType;
using Tidekit::IOUtility::EncryptedPrefs;

// Drives the analytics manager with a recording adapter in place of real services, then tests
// adapters and filters on their own. An event sent to the manager fans out to its adapters, and
// its name enters a persisted log that unique sends consult; attribution has an encrypted record
// of its own. ProcessStatics::ResetAll plays the part of a new run: stored preferences stay, so
// whatever the next Instance() reports was read back from them. After a reset the tests therefore
// fetch the manager again instead of using an earlier reference.
class RecordingAdapter final : public FilteredAnalyticsAdapter {
 public:
  RecordingAdapter() { AddFilter(std::make_shared<AllFilter>()); }
  std::string_view TypeName() const override { return "RecordingAdapter"; }
  std::vector<std::string> sent;
  std::vector<std::vector<EventValue>> values;

 protected:
  // Filled together, so the same index in sent and values belongs to the same event.
  void Send(const IEventKey& key, const std::vector<EventValue>& v) override {
    sent.push_back(key.EventName());
    values.push_back(v);
  }
};

// Throws from SendEventRaw itself, ahead of any filtering, so the exception reaches the manager
// directly.
class ThrowingAdapter final : public AnalyticsAdapter {
 public:
  bool SendEventRaw(const IEventKey&, const std::vector<EventValue>&) override { throw std::runtime_error("boom"); }
  std::string_view TypeName() const override { return "ThrowingAdapter"; }
};

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  Tidekit::testing::SdkTestHost sdk;
  std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();

  // Hands the recorder to AddAdapter on every call, so a test calls this once and keeps the
  // reference. Tests that prepare stored data or settings do so before calling it.
  AnalyticsManager& Manager() {
    auto& m = AnalyticsManager::Instance();
    m.AddAdapter(recorder);
    return m;
  }
};

TEST_F(AnalyticsManagerTest, EventLogHoldsEachNameOnceAndUniqueSendsGoOutOnce) {
  const EventKey<int32_t> play("play_count", "count");
  auto& m = Manager();
  EXPECT_TRUE(m.SendEvent(play, 1));
  EXPECT_TRUE(m.SendEvent(play, 2));
  EXPECT_EQ(m.GetSentEventNames(), std::vector<std::string>{"play_count"});
  // A unique send of a name sent before (even by an ordinary send) is refused.
  EXPECT_FALSE(m.SendUniqueEvent(play, 3));
  // The refused unique send never reached the adapter: only the two ordinary sends are recorded.
  EXPECT_EQ(recorder->sent.size(), 2u);

  const EventKey<> milestone("interstitial_impression_005");
  EXPECT_TRUE(m.SendUniqueEvent(milestone));
  EXPECT_FALSE(m.SendUniqueEvent(milestone));
  EXPECT_EQ(recorder->sent.size(), 3u);

  // The log survives the run.
  Tidekit::ProcessStatics::ResetAll();
  // Read by a fresh instance from storage. The names come back in the order of their first send,
  // with play_count listed once although it was sent twice.
  EXPECT_EQ(AnalyticsManager::Instance().GetSentEventNames(),
            (std::vector<std::string>{"play_count", "interstitial_impression_005"}));
}

TEST_F(AnalyticsManagerTest, AFailingAdapterCostsOnlyItsOwnDelivery) {
  auto& m = AnalyticsManager::Instance();
  // Added ahead of the recorder on purpose: the recorder can get the event only if the manager
  // catches the exception and carries on. The null adapter added last must not disturb the send
  // either.
  m.AddAdapter(std::make_shared<ThrowingAdapter>());
  m.AddAdapter(recorder);
  m.AddAdapter(nullptr);
  EXPECT_TRUE(m.SendEvent(DefaultEventKeys::BeginTutorialKey()));
  EXPECT_EQ(recorder->sent, std::vector<std::string>{"tutorial_begin"});
  EXPECT_TRUE(sdk->log().Contains("Fail to send event:tutorial_begin @ ThrowingAdapter"));
  EXPECT_TRUE(sdk->log().Contains("boom"));
}

TEST_F(AnalyticsManagerTest, AttributionKeepsTheFirstNonOrganicAndFollowsTheLatest) {
  auto& m = Manager();
  // With both network and campaign empty the report is ignored, even though it carries a cost of
  // 1.0.
  m.SaveAttribution("", "", 1.0, "USD");  // nothing reported: nothing stored
  EXPECT_FALSE(EncryptedPrefs::HasEncryptedKey(AnalyticsManager::AttributionDataKey));

  // An organic report leaves the initial fields empty, so the first paid network to follow can
  // still claim them.
  m.SaveAttribution("Organic", "none", std::nullopt, "");
  EXPECT_EQ(m.GetInitialAttributionNetwork(), "");
  EXPECT_EQ(m.GetInitialAttributionCPI(), "");

  m.SaveAttribution("adnet", "spring", 0.5, "USD");
  // The initial fields already belong to adnet, so this report can move only the latest ones.
  m.SaveAttribution("othernet", "", 0.0, "EUR");
  EXPECT_EQ(m.GetInitialAttributionNetwork(), "adnet");
  EXPECT_EQ(m.GetInitialAttributionCampaign(), "spring");
  EXPECT_EQ(m.GetInitialAttributionCPI(), "0.50 USD");

  Tidekit::ProcessStatics::ResetAll();
  // Reads the stored record itself, which shows the latest fields beside the initial ones.
  auto stored = EncryptedPrefs::LoadEncryptedObject<AttributionData>(AnalyticsManager::AttributionDataKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->InitialNetwork, "adnet");
  EXPECT_EQ(stored->LatestNetwork, "othernet");
  EXPECT_EQ(stored->LatestCampaign, "spring");              // an empty campaign keeps the latest one
  EXPECT_EQ(stored->LatestCostAmount, std::optional(0.5));  // a zero cost is not a cost
  EXPECT_EQ(AnalyticsManager::Instance().GetInitialAttributionCPI(), "0.50 USD");
}

TEST_F(AnalyticsManagerTest, AdRevenueRules) {
  auto& m = Manager();
  // Zero and negative revenue vanish without a trace in the adapter; they do not even produce
  // invalid_revenue.
  m.SendAdRevenueEvent(AdRevenue(0, "USD", "net", AdType::Banner, "u", "p", "exact"));
  m.SendAdRevenueEvent(AdRevenue(-1, "USD", "net", AdType::Banner, "u", "p", "exact"));
  EXPECT_TRUE(recorder->sent.empty());

  // On Android a revenue of 1.0 or more is not believed.
  m.SendAdRevenueEvent(AdRevenue(1.5, "USD", "AppLovin", AdType::Interstitial, "u", "p", "exact"));
  ASSERT_EQ(recorder->sent, std::vector<std::string>{"invalid_revenue"});
  // The third value joins a fixed IAA, the ad type and the network into one text.
  EXPECT_EQ(ToText(recorder->values[0][2]), "IAA, Interstitial, AppLovin");

  AdRevenue paid(0.02, "USD", "AppLovin", AdType::Rewarded, "u", "p", "exact");
  paid.SetAdFormat("REWARDED");
  m.SendAdRevenueEvent(paid);
  ASSERT_EQ(recorder->sent.size(), 2u);
  EXPECT_EQ(recorder->sent[1], "ad_revenue_paid");
  // The value reads Rewarded, not the REWARDED set as the ad format.
  EXPECT_EQ(ToText(recorder->values[1][2]), "Rewarded");
  EXPECT_TRUE(sdk->log().Contains("AnalyticsServices.SendAdRevenueEvent"));

  // Elsewhere a large revenue is paid revenue.
  sdk->engine().application().platform = engine::RuntimePlatform::IPhonePlayer;
  // The same 1.5 that was reported as invalid on Android is accepted here, because the limit
  // depends on the platform.
  m.SendAdRevenueEvent(paid = AdRevenue(1.5, "USD", "AppLovin", AdType::Banner, "u", "p", "exact"));
  EXPECT_EQ(recorder->sent.back(), "ad_revenue_paid");
}

TEST_F(AnalyticsManagerTest, AnUnreadableEventLogStartsEmptyAndIsKeptAside) {
  // Stored before the manager is first used, so this text is what it finds when it loads its log.
  EncryptedPrefs::SaveEncryptedString(AnalyticsManager::EventLogDataKey, "{not json");
  auto& m = Manager();
  EXPECT_TRUE(m.GetSentEventNames().empty());
  EXPECT_EQ(sdk->log().CountContaining("AnalyticsManagerEventLog is not readable"), 1);
  // Gives the new log an entry to save under the original key. The old text must survive that,
  // which is why it is looked up under the .unreadable name.
  m.SendEvent(DefaultEventKeys::Play10TimesKey());
  EXPECT_EQ(EncryptedPrefs::LoadEncryptedString("AnalyticsManagerEventLog.unreadable"), "{not json");
}

TEST_F(AnalyticsManagerTest, ClearingProgressKeepsTheAnalyticsRecords) {
  auto& m = Manager();
  m.SendEvent(DefaultEventKeys::Play10TimesKey());
  m.SaveAttribution("adnet", "c", std::nullopt, "");
  // A piece of ordinary progress as the control: it must be gone after the deletion, or the
  // surviving analytics records would prove nothing.
  EncryptedPrefs::SaveEncryptedInt("StageNumber", 12);
  EncryptedPrefs::DeleteExceptSettings();
  EXPECT_EQ(EncryptedPrefs::LoadEncryptedInt("StageNumber", 0), 0);
  // Forces the checks below to read from storage; the old instance could still answer from memory.
  Tidekit::ProcessStatics::ResetAll();
  EXPECT_EQ(AnalyticsManager::Instance().GetSentEventNames(), std::vector<std::string>{"play_10_times"});
  EXPECT_EQ(AnalyticsManager::Instance().GetInitialAttributionNetwork(), "adnet");
}

TEST_F(AnalyticsManagerTest, ANewLogIsSeededFromTheOlderAttributionLog) {
  // With no tokened events configured, the names below can come only from the older log.
  sdk->engine().resources().SetOverride("Settings/AdjustEventManager", R"({"adjustEvents": []})");
  // No log exists yet under the manager's own key, so the names are taken over from this one, in
  // their order.
  EncryptedPrefs::SaveEncryptedString("AdjustEventLog", R"({"SentEventIds": ["stage_first_end", "play_10_times"]})");
  EXPECT_EQ(Manager().GetSentEventNames(), (std::vector<std::string>{"stage_first_end", "play_10_times"}));
}

TEST_F(AnalyticsManagerTest, ASendFromAnotherThreadGoesOutAtOnceAndSaysSo) {
  Tidekit::MainThreadActionContainer::EnsureStarted();
  auto& m = Manager();
  bool plain = false, unique = false, again = true;
  // The join below ends the thread before its results are read. The recorder is checked before
  // Step, so both events must have gone out during the calls themselves, without waiting for a
  // frame.
  std::thread([&] {
    plain = m.SendEvent(DefaultEventKeys::ShowBannerKey(), "banner");
    unique = m.SendUniqueEvent(EventKey<>("interstitial_impression_001"));
    again = m.SendUniqueEvent(EventKey<>("interstitial_impression_001"));
  }).join();
  EXPECT_TRUE(plain);
  EXPECT_TRUE(unique);
  EXPECT_FALSE(again);  // in the log at once: a unique event goes out once
  EXPECT_EQ(recorder->sent, (std::vector<std::string>{"ad_banner_show", "interstitial_impression_001"}));
  // The log is saved on the main thread, in the next frame.
  sdk->Step();
  EXPECT_NE(EncryptedPrefs::LoadEncryptedString("AnalyticsManagerEventLog", "").find("interstitial_impression_001"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Adapters and filters

TEST(AnalyticsAdapterTest, FiltersActAsAnOrAndSendOnce) {
  RecordingAdapter adapter;  // already has an AllFilter
  // The key "a" now matches two filters, yet one match is enough and the event goes out a single
  // time.
  adapter.AddFilter({std::make_shared<EventNameFilter>(EventNameFilter{"a"})});
  EXPECT_TRUE(adapter.SendEvent(EventKey<>("a")));
  EXPECT_EQ(adapter.sent.size(), 1u);

  class Bare final : public FilteredAnalyticsAdapter {
   public:
    std::string_view TypeName() const override { return "Bare"; }
    int sends = 0;

   protected:
    void Send(const IEventKey&, const std::vector<EventValue>&) override { ++sends; }
  } bare;
  EXPECT_FALSE(bare.SendEvent(EventKey<>("a")));  // no filters: nothing goes
  EXPECT_EQ(bare.sends, 0);
}

TEST(AnalyticsAdapterTest, FilterCombinations) {
  const EventKey<> a("a"), b("b");
  const EventKey<int32_t> one("one", "x");
  auto nameA = std::make_shared<EventNameFilter>(EventNameFilter{"a"});
  auto zero = std::make_shared<ZeroArgFilter>();

  AndFilter outer;
  outer.AddFilter(EventKeyFilterExtensions::And(nameA, zero));  // flattened into outer
  EXPECT_EQ(outer.filters().size(), 2u);
  EXPECT_EQ(outer.filters()[0], nameA);
  EXPECT_TRUE(outer.IsTargetEventKey(a));
  // b passes the zero-argument filter but not the name filter, and one refusal is enough.
  EXPECT_FALSE(outer.IsTargetEventKey(b));
  // An empty AndFilter accepts a key, the reverse of a filtered adapter without filters, which
  // sends nothing.
  EXPECT_TRUE(AndFilter().IsTargetEventKey(b));

  EXPECT_FALSE(EventKeyFilterExtensions::Not(nameA)->IsTargetEventKey(a));
  EXPECT_TRUE(OneArgFilter().IsTargetEventKey(one));
  EXPECT_FALSE(zero->IsTargetEventKey(one));
  // Identity, not name: a second key of the same name is another key.
  const EventKey<> otherA("a");
  // The list is built from key addresses, so it matches this very object and not an equal-looking
  // one.
  EventKeyListFilter list({&a});
  EXPECT_TRUE(list.IsTargetEventKey(a));
  EXPECT_FALSE(list.IsTargetEventKey(otherA));
}

TEST(AnalyticsAdapterTest, LogAdapterWritesNamesAndValues) {
  engine::ScopedLogCapture capture;
  LogAnalyticsAdapter log;
  EXPECT_TRUE(log.SendEvent(DefaultEventKeys::EndStageKey(), "stage_7", true));
  // Each value is written after its parameter name, and a bool appears as True with a capital.
  EXPECT_TRUE(capture->Contains("AnalyticsEvent:stage_end, level_name=stage_7, success=True"));
}

TEST(AnalyticsAdapterTest, EngineAdapterSendsNameAloneWithoutValues) {
  // Notes each event with its parameter count: 0 for the overload that takes a name alone, the
  // size of the parameter set for the other.
  struct Fake final : Tidekit::Platform::IEngineAnalyticsService {
    std::vector<std::pair<std::string, size_t>> events;
    void CustomEvent(const std::string& n) override { events.emplace_back(n, 0); }
    void CustomEvent(const std::string& n, const Tidekit::Platform::EngineAnalyticsParameters& p) override {
      events.emplace_back(n, p.size());
    }
  };
  auto fake = std::make_shared<Fake>();
  EngineAnalyticsAdapter adapter(fake);
  adapter.AddFilter(std::make_shared<AllFilter>());
  const EventKey<std::string> key("skin_change", "skin_id");
  // SendEventRaw takes values that are already boxed, so it can be given none for a key that
  // declares one. SendEvent boxes "gold" itself and yields one parameter.
  adapter.SendEventRaw(key, {});  // a key with parameters but no values
  adapter.SendEvent(key, "gold");
  EXPECT_EQ(fake->events, (std::vector<std::pair<std::string, size_t>>{{"skin_change", 0}, {"skin_change", 1}}));
}

TEST(AnalyticsAdapterTest, AttributionAdapterTakesTokenedEventsExactlyButNotRevenue) {
  Tidekit::testing::SdkTestHost sdk;
  sdk->engine().resources().SetOverride(
      "Settings/AdjustEventManager",
      R"({"adjustEvents": [{"Id": " stage_first_end ", "Token": "t1"}, {"Id": "ad_revenue_paid", "Token": "t2"}]})");
  // Created after the override, so that the adapter works from these tokens.
  auto adapter = AdjustAnalyticsAdapter::CreateDefault();
  // The configured Id has spaces around it and still matches, so it is trimmed; the next check
  // shows that letter case does count.
  EXPECT_TRUE(adapter->SendEvent(EventKey<>("stage_first_end")));
  EXPECT_FALSE(adapter->SendEvent(EventKey<>("Stage_First_End")));
  // Refused despite its token t2: revenue reaches Adjust through SendAdRevenueEvent, and sending
  // it as an event too would report it twice.
  EXPECT_FALSE(adapter->SendEvent(EventKey<>("ad_revenue_paid")));
  EXPECT_FALSE(adapter->SendEvent(EventKey<>("tutorial_begin")));
}

}  // namespace
