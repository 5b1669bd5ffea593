// The rating prompt: when it is due on a manual clock, what a score or a
// cancel does (store page, feedback mail, analytics event, the record).
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/AnalyticsTestFakes.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/IUrlOpener.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/RateManager.h"
#include "sdk/services/TopDialogsManager.h"
#include "sdk/storage/EncryptedPrefs.h"

namespace {

using namespace Tidekit::Store::Rate;
using Tidekit::UI::TopDialogs;

// Reports success for each address, so the code under test sees every page or mail as opened.
struct RateOpener final : Tidekit::Platform::IUrlOpener {
  std::vector<std::string> opened;
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class RateManagerTest : public ::testing::Test {
 protected:
  // The product name and version go into the subject of the feedback mail, so the expected
  // addresses below depend on these two values.
  RateManagerTest() {
    Tidekit::MainThreadActionContainer::EnsureStarted();
    Tidekit::Platform::ServiceSlot<Tidekit::Platform::IUrlOpener>::Install(opener);
    auto& app = sdk->engine().application();
    app.productName = "Velmora";
    app.version = "1.4.0";
  }
  // The slot is static and outlives the fixture. Without this, the next test would find this
  // test's opener in it.
  ~RateManagerTest() override { Tidekit::Platform::ServiceSlot<Tidekit::Platform::IUrlOpener>::Clear(); }
  RateManager& rate() { return RateManager::Instance(); }
  TopDialogs& layer() { return *Tidekit::UI::TopDialogsManager::Instance().dialogs(); }
  // The panel may not have been created yet, so a null one counts as not up.
  bool RatePanelUp() { return layer().rate.get() && layer().rate.get()->activeSelf(); }
  // A tap on the background beside the panel is the player's way to cancel.
  void Cancel() { layer().backgroundButton.get()->onClick.Invoke(); }
  // The event is counted through its name in the log, so tests that count it again clear the log
  // first.
  int ScoreEvents() { return sdk->log().CountContaining("post_rate_score"); }

  Tidekit::testing::SdkTestHost sdk;
  Tidekit::testing::InstalledFakes fakes;
  std::shared_ptr<RateOpener> opener = std::make_shared<RateOpener>();
};

TEST_F(RateManagerTest, AFreshInstallationIsAskedAtOnceAndADismissalWaitsTwelveHours) {
  int completed = 0;
  ASSERT_TRUE(rate().ShowRateDialog(false, [&] { ++completed; }));
  EXPECT_TRUE(RatePanelUp());
  Cancel();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(RatePanelUp());
  EXPECT_EQ(rate().State(), RateState::Unrated);
  EXPECT_EQ(rate().RateScore(), 0);
  EXPECT_EQ(rate().CountToShow(), 1);
  EXPECT_EQ(ScoreEvents(), 0);  // a cancel sends no score

  // 11 hours are short of the 12, so only the forced request below gets through.
  sdk->clock().Advance(11 * 3600);
  EXPECT_FALSE(rate().ShowRateDialog(false));
  EXPECT_TRUE(rate().ShowRateDialog(true));  // forced: always
  Cancel();
  // Now 12 hours after the second dismissal and 23 after the first. The wait is over at 12 hours
  // exactly, not only beyond them.
  sdk->clock().Advance(12 * 3600);
  EXPECT_TRUE(rate().ShowRateDialog(false));
}

TEST_F(RateManagerTest, AScoreDecidesBetweenStorePageAndFeedbackMail) {
  // 4 and 5 open the store page, 3 and below write a mail. The addresses are percent-encoded:
  // "Velmora(1.4.0) Feedback" becomes "Velmora%281.4.0%29%20Feedback".
  struct Case {
    int score;
    const char* url;
  } cases[] = {
      {5, "market://details?id=com.velmora.eardoctor"},
      {4, "market://details?id=com.velmora.eardoctor"},
      {3,
       "mailto:support+com.velmora.eardoctor@velmora-games.example?subject=Velmora%281.4.0%29%20Feedback"
       "&body=Please%20tell%20us%20what%20you%20didn%27t%20like%3A%20"},
      {1,
       "mailto:support+com.velmora.eardoctor@velmora-games.example?subject=Velmora%281.4.0%29%20Feedback"
       "&body=Please%20tell%20us%20what%20you%20didn%27t%20like%3A%20"},
  };
  for (const Case& c : cases) {
    // The case before left the record as Rated, which would refuse the unforced dialog below.
    rate().ResetData();
    opener->opened.clear();
    sdk->log().Clear();
    ASSERT_TRUE(rate().ShowRateDialog(false));
    layer().HideRateDialog(c.score);  // the player releases star `score`
    ASSERT_EQ(opener->opened.size(), 1u) << c.score;
    EXPECT_EQ(opener->opened[0], c.url);
    EXPECT_EQ(rate().State(), RateState::Rated);
    EXPECT_EQ(rate().RateScore(), c.score);
    EXPECT_EQ(ScoreEvents(), 1) << c.score;
    EXPECT_FALSE(layer().background.get()->activeSelf());
  }
  // Rated: never asked again unless forced.
  sdk->clock().Advance(400 * 86400.0);
  // 400 days are also longer than the year that a refusal waits, so Rated really is a state of its
  // own.
  EXPECT_FALSE(rate().ShowRateDialog(false));
}

TEST_F(RateManagerTest, TheRecordSurvivesARestartAndABrokenOneStartsFresh) {
  rate().Rate(2);
  const std::string changed = rate().data.changedStateDateTime;
  EXPECT_EQ(changed, sdk->clock().Now().FormatCompact());
  // Drops the manager in memory, so that the checks below can only pass if the record was saved
  // and is read back.
  RateManager::ResetInstance();
  EXPECT_EQ(rate().State(), RateState::Rated);
  EXPECT_EQ(rate().RateScore(), 2);
  EXPECT_EQ(rate().data.changedStateDateTime, changed);

  // The text decrypts well but is no JSON. The manager must then start as Unrated and not fail or
  // keep the old score.
  Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedString("RateData", "{not json");
  RateManager::ResetInstance();
  EXPECT_EQ(rate().State(), RateState::Unrated);
  EXPECT_TRUE(rate().ShowRateDialog(false));
}

TEST_F(RateManagerTest, RefusalWaitsAYearAndAnUnknownStateAsks) {
  // Writes the record's fields directly, because the waiting time depends only on the state and
  // the time it was last changed.
  rate().data.State = static_cast<int>(RateState::Refusal);
  rate().data.changedStateDateTime = sdk->clock().Now().FormatCompact();
  sdk->clock().Advance(364 * 86400.0);
  EXPECT_FALSE(rate().ShouldShow(false));
  // Brings the total to 365 days, the first moment at which a refusal is due again.
  sdk->clock().Advance(86400.0);
  EXPECT_TRUE(rate().ShouldShow(false));
  // No state has this number, as in a damaged record. The change time is set to now, so a yes
  // cannot come from time that has passed.
  rate().data.State = 7;
  rate().data.changedStateDateTime = sdk->clock().Now().FormatCompact();
  EXPECT_TRUE(rate().ShouldShow(false));
}

}  // namespace

// Both placeholders are replaced in one pass over the format. Replacing one after the other would
// find the "{1}" inside the product name and give "Ear 2.0 Doctor(2.0) Feedback".
TEST(RateManagerFeedbackSubject, PlaceholdersAreFilledOnceFromTheFormat) {
  struct Case {
    const char* product;
    const char* version;
    const char* subject;
  } cases[] = {
      {"Velmora", "1.4.0", "Velmora(1.4.0) Feedback"},
      {"Ear {1} Doctor", "2.0", "Ear {1} Doctor(2.0) Feedback"},  // not searched again
      {"{0}", "{1}", "{0}({1}) Feedback"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tidekit::Store::Rate::RateManager::FeedbackSubject(c.product, c.version), c.subject) << c.product;
}
