// The remote config manager: the fetch state machine and its waiting list,
// the sensitive-region refusal, the analytics readiness time-out, typed
// getters with their warnings, enum and JSON values, and the bindings of
// remotely configurable components.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "sdk/analytics/FirebaseAnalytics.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/remote_config/RemoteConfigJson.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/AnalyticsTestFakes.h"

namespace {

// The enumerators count from 0 in this order, so the text "0" parses to Off, while "9" matches no
// entry and is refused.
enum class RewardMode { Off, UseRewardGetTool, Always };

}  // namespace

// A specialization cannot be declared inside the unnamed namespace, which is therefore closed
// before it and opened again after. It has to stand before the first use of TryParse with
// RewardMode.
template <>
struct Tidekit::RemoteConfig::EnumNameTable<RewardMode> {
  static constexpr std::string_view TypeName = "RewardMode";
  // The array size must grow with the entries. One set too large would leave a last entry with an
  // empty name paired with Off.
  static constexpr std::array<std::pair<std::string_view, RewardMode>, 3> Entries{
      {{"Off", RewardMode::Off}, {"UseRewardGetTool", RewardMode::UseRewardGetTool}, {"Always", RewardMode::Always}}};
};

namespace {

using namespace Tidekit::RemoteConfig;
using Error = RemoteConfigManager::Error;
using State = RemoteConfigManager::State;
using Tidekit::Analytics::FirebaseAnalytics;
using Tidekit::Platform::TaskStatus;

class AlwaysSensitive final : public IGoogleSensitiveRegionCheck {
 public:
  bool IsSensitiveToGoogle() const override { return true; }
};

class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  // The body runs after sdk and fakes are built, so the action container starts with the test host
  // already in place.
  RemoteConfigManagerTest() { Tidekit::MainThreadActionContainer::EnsureStarted(); }
  // The check is set through a static function and could outlast the test that set it. Clearing it
  // here keeps a sensitive region from reaching later tests.
  ~RemoteConfigManagerTest() override { RemoteConfigManager::SetSensitiveRegionCheck(nullptr); }
  // Members are built in this order and destroyed in reverse, so the fakes go in after the host
  // exists and are gone before it ends.
  Tidekit::testing::SdkTestHost sdk{Tidekit::testing::DevelopmentBuild()};
  Tidekit::testing::InstalledFakes fakes;
  RemoteConfigManager& rc() { return RemoteConfigManager::Instance(); }
  // Brings analytics to the point where a fetch request goes straight to the remote config
  // service. Activation comes first, then the fake releases the dependencies, and one step lets
  // the main thread take in the result.
  void AnalyticsReady() {
    FirebaseAnalytics::Instance().Activate(true);
    fakes.firebase->ReleaseDependencies();
    sdk->Step();
  }
  // Makes a callback that appends the tag and the error's number, such as "a:0" for success. The
  // vector is held by reference and must outlive the request; the tag is copied.
  std::function<void(Error)> Record(std::vector<std::string>& out, std::string tag) {
    return [&out, tag](Error e) { out.push_back(tag + ":" + std::to_string(static_cast<int>(e))); };
  }
};

TEST_F(RemoteConfigManagerTest, RequestsDuringAFetchAreAnsweredInOrderAndLaterOnesAtOnce) {
  AnalyticsReady();
  std::vector<std::string> answers;
  rc().FetchAsync(Record(answers, "a"));
  // The second request joins the waiting list of the running fetch, which is why the service sees
  // a single pending fetch.
  rc().FetchAsync(Record(answers, "b"));
  EXPECT_EQ(rc().state(), State::Fetching);
  ASSERT_EQ(fakes.remoteConfig->pendingFetches.size(), 1u);
  EXPECT_EQ(fakes.remoteConfig->fetchCacheExpirations[0], 0.0);  // a development build always fetches fresh

  // Releasing from another thread imitates a service that answers off the main thread. The join
  // ensures the release is over before the next check, so an empty list proves the answer is
  // queued and not merely late.
  std::thread([&] { fakes.remoteConfig->ReleaseFetch(); }).join();
  EXPECT_TRUE(answers.empty());  // the answer is carried to the main thread
  sdk->Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"a:0", "b:0"}));
  EXPECT_EQ(rc().state(), State::Fetched);

  rc().FetchAsync(Record(answers, "c"));  // fetched once per run: answered without the service
  EXPECT_EQ(answers.back(), "c:0");
  EXPECT_EQ(fakes.remoteConfig->fetchCacheExpirations.size(), 1u);
}

TEST_F(RemoteConfigManagerTest, FailuresCanBeRetried) {
  AnalyticsReady();
  std::vector<std::string> answers;
  // Cancelled gives 2 and faulted gives 3, and neither blocks a new attempt. The step after each
  // release delivers the answer first, since a request made during a fetch would only join its
  // waiting list.
  rc().FetchAsync(Record(answers, "cancel"));
  fakes.remoteConfig->ReleaseFetch(TaskStatus::Canceled);
  sdk->Step();
  rc().FetchAsync(Record(answers, "fault"));
  fakes.remoteConfig->ReleaseFetch(TaskStatus::Faulted);
  sdk->Step();
  EXPECT_EQ(rc().state(), State::Failed);
  rc().FetchAsync(Record(answers, "retry"));
  fakes.remoteConfig->ReleaseFetch();
  sdk->Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel:2", "fault:3", "retry:0"}));
  EXPECT_EQ(rc().state(), State::Fetched);
}

TEST_F(RemoteConfigManagerTest, AnalyticsNotReadyInTimeFaults) {
  std::vector<std::string> answers;
  // AnalyticsReady is not called here, so the request waits on analytics for up to 2 seconds. At
  // 1.5 seconds nothing is answered; at 2.5 the request ends with 3, and the service has not been
  // asked.
  rc().FetchAsync(0, 2.0, Record(answers, "x"));
  sdk->StepSeconds(1.5);
  EXPECT_TRUE(answers.empty());
  sdk->StepSeconds(1.0);
  EXPECT_EQ(answers, std::vector<std::string>{"x:3"});
  EXPECT_EQ(rc().state(), State::Failed);
  EXPECT_TRUE(fakes.remoteConfig->pendingFetches.empty());
}

TEST_F(RemoteConfigManagerTest, SensitiveRegionFailsEveryRequestUnlessAllowed) {
  RemoteConfigManager::SetSensitiveRegionCheck(std::make_shared<AlwaysSensitive>());
  AnalyticsReady();
  std::vector<std::string> answers;
  // The refusal arrives inside the call, with no step in between, and is the same fault number 3
  // that the analytics time-out gives.
  rc().FetchAsync(Record(answers, "x"));
  EXPECT_EQ(answers, std::vector<std::string>{"x:3"});
  EXPECT_EQ(rc().state(), State::Failed);
  EXPECT_TRUE(fakes.remoteConfig->pendingFetches.empty());

  // With this flag set the same region no longer blocks the request, and the earlier Failed state
  // does not stop it either.
  rc().usesInGoogleSensitiveRegion = true;
  rc().FetchAsync(Record(answers, "y"));
  EXPECT_EQ(fakes.remoteConfig->pendingFetches.size(), 1u);
}

TEST_F(RemoteConfigManagerTest, AListenerWaitsForAFetchSomeoneElseStarts) {
  AnalyticsReady();
  int successes = 0, failures = 0;
  // Adding a listener starts no fetch by itself: five steps pass with no answer and nothing
  // pending at the service.
  rc().AddFetchedForABTestEventListener([&] { ++successes; }, [&](Error) { ++failures; });
  sdk->Step(5);
  EXPECT_EQ(successes + failures, 0);
  EXPECT_TRUE(fakes.remoteConfig->pendingFetches.empty());

  fakes.remoteConfig->remote = {{"k", "v"}};
  // This caller ignores its own result, so the success counted below can only come from the
  // listener. The two steps leave room for the fetch answer and for the activation that follows
  // it.
  rc().FetchAsync([](Error) {});
  fakes.remoteConfig->ReleaseFetch();
  sdk->Step(2);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(fakes.remoteConfig->activations, 1);  // the listener activates

  // A null action makes the whole call refused. The success action is not run even though the
  // values are already fetched, so the next valid call brings the count to 2, not 3.
  rc().AddFetchedForABTestEventListener([&] { ++successes; }, nullptr);
  EXPECT_TRUE(sdk->log().Contains("Actions must not be null."));
  rc().AddFetchedForABTestEventListener([&] { ++successes; }, [&](Error) { ++failures; });
  EXPECT_EQ(successes, 2);  // fetched: at once
}

TEST_F(RemoteConfigManagerTest, FetchAndActivateUpdatesValues) {
  AnalyticsReady();
  // Values in remote become readable only after activation. The getter below then returns 45;
  // before that it would have had only its default of 30.
  fakes.remoteConfig->remote = {{"interstitial_interval", "45"}};
  std::vector<bool> activated;
  rc().FetchAsyncAndActivateFetched([&](bool ok) { activated.push_back(ok); });
  fakes.remoteConfig->ReleaseFetch();
  sdk->Step(2);
  EXPECT_EQ(activated, std::vector<bool>{true});
  EXPECT_EQ(rc().GetInt("interstitial_interval", 30), 45);

  rc().ActivateFetched();  // fine when fetched: no warning
  EXPECT_EQ(sdk->log().CountContaining("Not fetched yet."), 0);
}

TEST_F(RemoteConfigManagerTest, GettersWarnAndFallBack) {
  // Not fetched and unknown: two warnings and the default.
  EXPECT_EQ(rc().GetString("missing", "dflt"), "dflt");
  EXPECT_TRUE(sdk->log().Contains("RemoteConfigManager: Not fetched yet: Idle"));
  EXPECT_TRUE(sdk->log().Contains("FirebaseRemoteConfig does not contains key: missing"));

  // Filling active directly skips fetching and activation. The state is still Idle, yet the
  // getters return these values, because not being fetched causes a warning and not a refusal.
  fakes.remoteConfig->active = {{"big", "5000000000"}, {"ratio", "0.25"}, {"flag", "true"}, {"word", "abc"}};
  EXPECT_EQ(rc().GetInt("big", 0), 0);  // beyond 32 bits: the default (below)
  EXPECT_EQ(rc().GetLong("big", 0), 5000000000LL);
  EXPECT_FLOAT_EQ(rc().GetFloat("ratio", 0), 0.25f);
  EXPECT_DOUBLE_EQ(rc().GetDouble("ratio", 0), 0.25);
  EXPECT_TRUE(rc().GetBool("flag", false));
  // A value of the wrong type gives the default, with a warning.
  sdk->log().Clear();
  EXPECT_EQ(rc().GetInt("word", 7), 7);
  EXPECT_FALSE(rc().GetBool("word", false));
  // The log was cleared just above, so the count of 2 is one warning from GetInt and one from
  // GetBool.
  EXPECT_EQ(sdk->log().CountContaining("RemoteConfigManager: the value of word is not a"), 2);
  EXPECT_TRUE(rc().ContainsKey("word"));
  EXPECT_FALSE(rc().ContainsKey("nothing"));
}

TEST_F(RemoteConfigManagerTest, ValuesNotFiniteOrOutOfRangeGiveTheDefaultWithAWarning) {
  // Each row holds one text, the result of each getter when the default is 7, and how many of the
  // three fall back. For "1e39" the int and the float fall back, since a float ends near 3.4e38,
  // but a double holds it: two warnings.
  struct Case {
    const char* text;
    int32_t asInt;
    float asFloat;
    double asDouble;
    int warnings;  // of the three getters
  };
  const Case cases[] = {
      {"nan", 7, 7, 7, 3},
      {"inf", 7, 7, 7, 3},
      {"-inf", 7, 7, 7, 3},
      {"1e39", 7, 7, 1e39, 2},
      {"-1e30", 7, -1e30f, -1e30, 1},
      {"99999999999", 7, 99999999999.0f, 99999999999.0, 1},
      {"-2147483649", 7, -2147483649.0f, -2147483649.0, 1},
      {"2147483647", 2147483647, 2147483647.0f, 2147483647.0, 0},
      {"1e400", 7, 7, 7, 3},  // no double holds it: not a number at all
  };
  for (const Case& c : cases) {
    fakes.remoteConfig->active = {{"v", c.text}};
    // Without clearing, warnings from earlier rows would be added to the count of this one.
    sdk->log().Clear();
    EXPECT_EQ(rc().GetInt("v", 7), c.asInt) << c.text;
    EXPECT_EQ(rc().GetFloat("v", 7), c.asFloat) << c.text;
    EXPECT_EQ(rc().GetDouble("v", 7), c.asDouble) << c.text;
    EXPECT_EQ(sdk->log().CountContaining("RemoteConfigManager: the value of v is"), c.warnings) << c.text;
  }
}

TEST_F(RemoteConfigManagerTest, SnakeCaseAndEnumNames) {
  // Empty pieces between underscores vanish, so "a__b" gives "AB" and "_x_" gives "X". Text
  // already in camel case passes through unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"use_reward_get_tool", "UseRewardGetTool"}, {"a__b", "AB"}, {"_x_", "X"}, {"", ""}, {"Already", "Already"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(RemoteConfigManager::ConvertSnakeToCamel(in), out) << in;

  RewardMode mode = RewardMode::Off;
  // Names are matched after the snake to camel conversion, so "always" finds the entry "Always".
  // Numbers are accepted too, but only those of an entry in the table.
  EXPECT_TRUE(RemoteConfigManager::TryParse("always", mode));
  EXPECT_EQ(mode, RewardMode::Always);
  EXPECT_TRUE(RemoteConfigManager::TryParse("use_reward_get_tool", mode));
  EXPECT_EQ(mode, RewardMode::UseRewardGetTool);
  EXPECT_TRUE(RemoteConfigManager::TryParse("0", mode));
  EXPECT_EQ(mode, RewardMode::Off);
  EXPECT_FALSE(RemoteConfigManager::TryParse("sometimes", mode));
  EXPECT_FALSE(RemoteConfigManager::TryParse("9", mode));
  EXPECT_TRUE(sdk->log().Contains("Cannot convert: \"sometimes\" to RewardMode."));
}

struct Notices : RemoteConfigJson {
  std::vector<std::string> titles;
};
// The JSON library finds this function by argument lookup, so it must stay in the namespace of
// Notices. A missing "titles" or a value that is not an object makes at() throw, which GetJson
// turns into the fallback.
void from_json(const nlohmann::json& j, Notices& n) { n.titles = j.at("titles").get<std::vector<std::string>>(); }

TEST_F(RemoteConfigManagerTest, JsonValues) {
  // Each bad value fails at a different point: "{" does not parse, and "[1]" parses but is not an
  // object. The key "absent" has no value at all.
  fakes.remoteConfig->active = {{"notices", R"({"titles": ["a", "b"]})"}, {"broken", "{"}, {"wrong", "[1]"}};
  Notices fallback;
  fallback.titles = {"default"};
  Notices n = rc().GetJson<Notices>("notices", fallback);
  EXPECT_EQ(n.titles, (std::vector<std::string>{"a", "b"}));
  // ConfigKey and Json are filled in by GetJson, as from_json sets only the titles.
  EXPECT_EQ(n.ConfigKey, "notices");
  EXPECT_EQ(n.Json, R"({"titles": ["a", "b"]})");
  EXPECT_EQ(rc().GetJson<Notices>("broken", fallback).titles, fallback.titles);
  EXPECT_EQ(rc().GetJson<Notices>("wrong", fallback).titles, fallback.titles);
  EXPECT_EQ(rc().GetJson<Notices>("absent", fallback).titles, fallback.titles);
}

// ---------------------------------------------------------------------------
// Bindings

class AdRules final : public engine::Behaviour, public RemoteConfigurable<AdRules> {
 public:
  int interval = 30;
  float volume = 0.1f;
  bool enabled = true;
  std::string label = "x";
  int64_t big = 1;
  double scale() const { return scale_; }
  void set_scale(double s) { scale_ = s; }
  // The optional last argument is the remote key; without it the member name is used. Property
  // goes through a getter and a setter, which is how the private scale_ can be bound.
  static void DeclareRemoteConfigValues(RemoteConfigDeclaration<AdRules>& d) {
    d.Property("scale", &AdRules::scale, &AdRules::set_scale, "ad_scale");
    d.Field("interval", &AdRules::interval);
    d.Field("volume", &AdRules::volume);
    d.Field("enabled", &AdRules::enabled, "ads_enabled");
    d.Field("label", &AdRules::label);
    d.Field("big", &AdRules::big);
  }

 private:
  double scale_ = 2;
};

class Unsupported final : public engine::Behaviour, public RemoteConfigurable<Unsupported> {
 public:
  int first = 1;
  std::vector<int> list;
  static void DeclareRemoteConfigValues(RemoteConfigDeclaration<Unsupported>& d) {
    // The order matters to the test: first is bound before list raises the error.
    d.Field("first", &Unsupported::first);
    d.Field("list", &Unsupported::list);
  }
};

TEST_F(RemoteConfigManagerTest, BindingsRegisterDefaultsAndTakeRemoteValuesOnActivate) {
  auto& a = engine::GameObject::Create("RulesA").AddComponent<AdRules>();
  auto& b = engine::GameObject::Create("RulesB").AddComponent<AdRules>();
  auto& child =
      engine::GameObject::Create("Child", &engine::GameObject::Create("Root").transform()).AddComponent<AdRules>();
  // Changed before registration, so the default recorded for "interval" is the current 60 and not
  // the 30 of the class.
  b.interval = 60;
  rc().RegisterRemoteConfigValuesInCurrentScene();

  // A member without a key binds under its name; the second component of the
  // class replaces the first under that key. Child objects are not scanned.
  const auto& bindings = rc().remoteConfigBindings();
  // Three components exist, but bindings are kept by key, so the six declared members give six
  // entries.
  EXPECT_EQ(bindings.size(), 6u);
  EXPECT_EQ(bindings.at("interval")->ToString(), "RemoteConfigBinding(Name:interval, DefaultValue:60)");
  EXPECT_TRUE(bindings.contains("ads_enabled"));
  EXPECT_TRUE(bindings.contains("ad_scale"));
  EXPECT_EQ(fakes.remoteConfig->setDefaultsCalls, 1);
  // A float registers its value widened to double and keeps its exact value.
  EXPECT_EQ(std::get<double>(rc().defaults().at("volume")), static_cast<double>(0.1f));
  EXPECT_EQ(b.volume, 0.1f);

  fakes.remoteConfig->remote = {{"interval", "5000000000"},
                                {"volume", "0.5"},
                                {"ads_enabled", "false"},
                                {"label", "remote"},
                                {"ad_scale", "3.5"}};
  // Activating without a fetch logs a warning but still goes ahead. The new values reach the
  // component on the following step.
  rc().ActivateFetched();
  EXPECT_TRUE(sdk->log().Contains("RemoteConfigManager.ActivateFetched: Not fetched yet."));
  sdk->Step();
  EXPECT_EQ(b.interval, 60) << "beyond 32 bits: the registered default";
  EXPECT_TRUE(sdk->log().Contains(
      "RemoteConfigBinding: the value of interval is out of range: \"5000000000\"; using the default"));
  EXPECT_EQ(b.volume, 0.5f);
  EXPECT_FALSE(b.enabled);
  EXPECT_EQ(b.label, "remote");
  EXPECT_EQ(b.scale(), 3.5);
  EXPECT_EQ(b.big, 1);        // no remote value: the registered default
  EXPECT_EQ(a.interval, 30);  // replaced: no longer bound
  EXPECT_EQ(child.interval, 30);

  // A destroyed component is left alone.
  engine::Destroy(b.gameObject());
  sdk->Step();
  rc().ActivateFetched();
  sdk->Step();
}

TEST_F(RemoteConfigManagerTest, AnUnsupportedMemberEndsTheScan) {
  engine::GameObject::Create("U").AddComponent<Unsupported>();
  rc().RegisterRemoteConfigValuesInCurrentScene();
  // The type name is spelled the way one standard library prints it, so another toolchain may need
  // a different text here.
  EXPECT_TRUE(
      sdk->log().Contains("RemoteConfigBinding currently doesn't support std::vector<int, std::allocator<int> >"));
  EXPECT_TRUE(rc().remoteConfigBindings().contains("first"));  // made before the error: kept
  // The error comes before the defaults are handed to the service, so not even the default of
  // first is sent.
  EXPECT_EQ(fakes.remoteConfig->setDefaultsCalls, 0);
}

}  // namespace
