// The dialog layer: made once from its prefab, the consent dialogs' texts
// and links, the rating stars, the alerts, and the pre-CMP layout.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/resources/Prefabs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/consent/PreCPMDialogLayout.h"
#include "sdk/core/MainThreadActionContainer.h"
#include "sdk/core/SdkTestHost.h"
#include "sdk/platform/INativeAlerts.h"
#include "sdk/platform/ServiceSlot.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/DialogLinkLabel.h"
#include "sdk/services/NativeAlertDialog.h"
#include "sdk/services/RatingStars.h"
#include "sdk/services/TopDialogsManager.h"

namespace {

using Tidekit::UI::TopDialogs;
using Tidekit::UI::TopDialogsManager;

// Each test gets a fresh host. Most go through Layer(), which dereferences the layer unchecked and
// so needs a template that loads.
class TopDialogsTest : public ::testing::Test {
 protected:
  TopDialogsTest() { Tidekit::MainThreadActionContainer::EnsureStarted(); }
  engine::TestHost& host() { return sdk.host(); }
  TopDialogsManager& Manager() { return TopDialogsManager::Instance(); }
  TopDialogs& Layer() { return *Manager().dialogs(); }
  // Taps the centre of the component's rectangle on the screen, so the touch goes through the
  // host's input and not straight to a handler. A hidden button therefore does not answer. The
  // object must have a RectTransform.
  void Tap(engine::Component& c) {
    host().Tap(c.gameObject().GetComponent<engine::RectTransform>()->screenRect().center());
  }
  // Looks at the whole parent chain, so an object that is active itself but under a hidden parent
  // counts as not shown. Null counts as not shown too.
  bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  Tidekit::testing::SdkTestHost sdk;
};

TEST_F(TopDialogsTest, LayerIsMadeOnceAndOutlivesSceneLoads) {
  TopDialogs* layer = Manager().dialogs();
  ASSERT_NE(layer, nullptr);
  // A second Init must find the existing layer; making another would leave callers holding a
  // pointer to the old one.
  Manager().Init();
  EXPECT_EQ(Manager().dialogs(), layer);
  EXPECT_FALSE(Active(layer->background.get()));
  EXPECT_EQ(layer->ratedStars.size(), 5u);
  // The new scene is empty, so a layer found after the load has survived it and was not put there
  // by the scene.
  host().engine().scenes().Register("Next", [](engine::Scene&) {});
  host().engine().scenes().LoadSceneNow("Next");
  host().Step();
  EXPECT_EQ(Manager().dialogs(), layer);
}

// Uses no fixture, because each case needs its own host: the settings override has to be in place
// before Instance() is first called and the template is read.
TEST(TopDialogsTemplateTest, ABadTemplateLeavesNoLayerAndSaysWhy) {
  struct Case {
    const char* json;
    const char* error;
  };
  const std::vector<Case> cases = {
      {R"({"topDialogsTemplate": ""})", "TopDialogsManager: the top-dialogs template is empty."},
      {R"({"topDialogsTemplate": "Plain"})",
       "TopDialogsManager: the top-dialogs template \"Plain\" has no TopDialogs component."},
  };
  for (const Case& c : cases) {
    Tidekit::testing::SdkTestHost sdk;
    // Registers a prefab that can be created but carries no TopDialogs component, which separates
    // the second error from that of an empty name.
    engine::Prefab::Register(
        "Plain", [](engine::Transform* p) -> engine::GameObject& { return engine::GameObject::Create("Plain", p); });
    sdk->engine().resources().SetOverride("Settings/TopDialogsManager", c.json);
    auto& manager = TopDialogsManager::Instance();
    EXPECT_EQ(manager.dialogs(), nullptr);
    EXPECT_TRUE(sdk->log().Contains(c.error)) << c.json;
    manager.ShowConsentDialog([] { FAIL(); });  // finds no layer: logged, nothing shown
    EXPECT_TRUE(sdk->log().Contains("TopDialogsManager.ShowConsentDialog: there is no dialog layer."));
  }
}

TEST_F(TopDialogsTest, ConsentDialogShowsItsTextWithLinksAndAnswersOnce) {
  std::vector<std::string> opened;
  // The links are given in the order terms, privacy, store page; the store link stays empty
  // because this dialog does not use it.
  TopDialogs::SetLinks({[&] { opened.push_back("terms"); }, [&] { opened.push_back("privacy"); }, {}});
  int accepted = 0;
  Manager().ShowConsentDialog([&] { ++accepted; });
  auto* icon = Layer().iconDialog.get();
  ASSERT_TRUE(Active(&icon->gameObject()));
  // The consent and update dialogs share one icon dialog, so each has to set its own height when
  // shown.
  EXPECT_FLOAT_EQ(icon->size().y, TopDialogs::ConsentDialogHeight);
  auto* label = Layer().iconDialogDescriptionLabel.get();
  const std::string& text = label->label.get()->text;
  EXPECT_NE(text.find("Welcome to Velmora!\n"), std::string::npos);
  EXPECT_EQ(text.find("{app_name}"), std::string::npos);
  // Searches for a backslash followed by the letter n: line breaks written that way in the stored
  // text must have become real ones, and {app_name} must have been replaced.
  EXPECT_EQ(text.find("\\n"), std::string::npos);
  EXPECT_EQ(Layer().iconDialogButtonLabel.get()->text, "Agree and play");

  // The links are drawn in the link colour and open their pages.
  host().Step();
  auto links = label->gameObject().GetComponentsInChildren<engine::Button>();
  // At least two and not exactly two, since a link wrapped over two lines is clickable on each.
  // For the same reason the opened pages are searched for below and not counted.
  ASSERT_GE(links.size(), 2u);
  EXPECT_EQ(links[0]->gameObject().GetComponent<engine::Text>()->color, Layer().linkColor);
  for (auto* link : links) Tap(*link);
  EXPECT_NE(std::find(opened.begin(), opened.end(), "terms"), opened.end());
  EXPECT_NE(std::find(opened.begin(), opened.end(), "privacy"), opened.end());
  EXPECT_EQ(accepted, 0);

  // Consent needs an explicit answer, so a tap beside the dialog neither accepts nor closes it.
  Tap(*Layer().background.get()->transform().GetComponent<engine::RectTransform>());  // outside: nothing
  EXPECT_EQ(accepted, 0);
  Tap(*Layer().iconDialogButton.get());
  // The first tap hides the dialog before this one lands, which keeps the callback from running
  // twice.
  Tap(*Layer().iconDialogButton.get());  // gone already
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(Active(&icon->gameObject()));
  EXPECT_TRUE(Active(Layer().background.get()));  // until HideAll
  Manager().HideAll();
  EXPECT_FALSE(Active(Layer().background.get()));
}

TEST_F(TopDialogsTest, UpdateDialogStaysAndOpensTheStore) {
  int store = 0;
  TopDialogs::SetLinks({{}, {}, [&] { ++store; }});
  Manager().ShowUpdateDialog();
  EXPECT_FLOAT_EQ(Layer().iconDialog.get()->size().y, TopDialogs::UpdateDialogHeight);
  Tap(*Layer().iconDialogButton.get());
  EXPECT_EQ(store, 1);
  // Unlike the consent dialog, this one stays up after its button is used, so a player who comes
  // back from the store without updating still faces it.
  EXPECT_TRUE(Active(&Layer().iconDialog.get()->gameObject()));
}

TEST_F(TopDialogsTest, RatingReleaseReportsTheStarAndACancelReportsNothing) {
  std::vector<int> rated;
  int canceled = 0;
  Manager().ShowRateDialog([&](int s) { rated.push_back(s); }, [&] { ++canceled; });
  host().Step();
  // Scores start at one and the list at zero, so the star at index 3 reports 4.
  Tap(*Layer().ratedStars[3].get());
  EXPECT_EQ(rated, std::vector<int>{4});
  EXPECT_FALSE(Active(Layer().rate.get()));
  EXPECT_TRUE(Active(Layer().background.get()));

  // The dialog is shown again on the same layer, so stars lit by the first rating would still be
  // lit if showing it did not reset them.
  Manager().ShowRateDialog([&](int s) { rated.push_back(s); }, [&] { ++canceled; });
  for (auto& s : Layer().ratedStars) EXPECT_FALSE(s.get()->isOn());  // back to the default look
  host().Tap({5, 5});                                                // the background, outside the panel
  // The first tap cancels and closes the dialog; this second one must find nothing left to cancel.
  host().Tap({5, 5});
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(rated, std::vector<int>{4});
}

TEST_F(TopDialogsTest, RateScoreIsClampedAndAStarPopsBackToSize) {
  // Scores are limited to the range 0 to 5: 7 lights all five stars and -1 lights none.
  const std::vector<std::pair<int, int>> cases = {{7, 5}, {-1, 0}, {3, 3}, {0, 0}};
  for (auto [score, lit] : cases) {
    Layer().SetRateScore(score, false);
    int on = 0;
    for (auto& s : Layer().ratedStars) on += s.get()->isOn() ? 1 : 0;
    EXPECT_EQ(on, lit) << score;
  }
  EXPECT_FLOAT_EQ(Tidekit::UI::RateStar::PopScale(0), 1.1f);
  // The pop eases out and is not linear: halfway through, the extra 0.1 has shrunk to 0.1 * 0.5 *
  // 0.5 = 0.025, where a straight line would give 1.05.
  EXPECT_FLOAT_EQ(Tidekit::UI::RateStar::PopScale(0.25f), 1.025f);
  EXPECT_FLOAT_EQ(Tidekit::UI::RateStar::PopScale(0.5f), 1.0f);

  Manager().ShowRateDialog({}, {});
  // Puts the star out without animation first, so the next call really turns it on and starts the
  // pop.
  Layer().SetRateScore(0, false);
  auto* star = Layer().ratedStars[0].get();
  Layer().SetRateScore(1, true);
  host().Step();
  EXPECT_GT(star->transform().localScale().x, 1.05f);
  // 0.6 seconds is longer than the half second after which PopScale is back at 1, so the star has
  // to be at its exact size again.
  host().StepSeconds(0.6);
  EXPECT_FLOAT_EQ(star->transform().localScale().x, 1.0f);
}

TEST_F(TopDialogsTest, InTheEditorAlertsAnswerWithTheDebugIndexAtOnce) {
  // In the editor the last argument of each call is the button index to answer with. No frame is
  // stepped before the checks, so the callbacks must have run inside the calls.
  host().engine().application().isEditor = true;
  std::vector<int> answers;
  Manager().ShowNative2ButtonsDialog(
      "t", "d", "a", "b", [&](int i) { answers.push_back(i); }, 1);
  Manager().ShowNative3ButtonsDialog(
      "t", "d", "a", "b", "c", [&](int i) { answers.push_back(i); }, 2);
  int ok = 0;
  Manager().ShowNativeOkButtonDialog("t", "d", [&] { ++ok; });
  EXPECT_EQ(answers, (std::vector<int>{1, 2}));
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Layer().nativeAlert.get()->IsShown());
}

TEST_F(TopDialogsTest, WithoutANativeServiceAlertsAreInGameDialogsOneAtATime) {
  std::vector<int> answers;
  // The factor of ten tells the two callbacks apart: button 2 here gives 20, while button 1 of the
  // second alert gives 1.
  Manager().ShowNative3ButtonsDialog("First", "", "a", "b", "c", [&](int i) { answers.push_back(i * 10); });
  Manager().ShowNative2ButtonsDialog("Second", "msg", "x", "y", [&](int i) { answers.push_back(i); });
  auto& alert = *Layer().nativeAlert.get();
  ASSERT_TRUE(alert.IsShown());
  EXPECT_EQ(alert.currentAlert()->title, "First");
  // Counts only the alerts still queued; the one on screen is not included.
  EXPECT_EQ(alert.waitingCount(), 1u);
  host().Step();
  Tap(*alert.buttons[2].get());
  EXPECT_EQ(alert.currentAlert()->title, "Second");
  // Both alerts use the same row of buttons, so the third one has to be hidden again when a
  // two-button alert follows.
  EXPECT_FALSE(alert.buttons[2].get()->gameObject().activeSelf());
  host().Step();
  Tap(*alert.buttons[1].get());
  EXPECT_EQ(answers, (std::vector<int>{20, 1}));
  EXPECT_FALSE(alert.IsShown());
}

/// A platform alert service that answers twice, from its own thread.
class TwiceAnsweringAlerts final : public Tidekit::Platform::INativeAlerts {
 public:
  void Show(const Tidekit::Platform::NativeAlert& alert, std::function<void(int)> done) override {
    shown = alert.buttons.size();
    // The callback is captured by value, because Show returns before the thread is done and its
    // parameter would be gone by then.
    threads.emplace_back([done] {
      done(1);
      done(0);
    });
  }
  ~TwiceAnsweringAlerts() override {
    // Destroying a std::thread that is still joinable ends the process, so threads a test has not
    // joined itself are joined here.
    for (auto& t : threads) t.join();
  }
  size_t shown = 0;
  std::vector<std::thread> threads;
};

TEST_F(TopDialogsTest, APlatformAlertAnswersOnceOnTheMainThread) {
  auto service = std::make_shared<TwiceAnsweringAlerts>();
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::INativeAlerts>::Install(service);
  std::vector<int> answers;
  bool onMain = false;
  Manager().ShowNative2ButtonsDialog("t", "d", "a", "b", [&](int i) {
    answers.push_back(i);
    onMain = Tidekit::MainThreadActionContainer::IsInMainThread();
  });
  // Joining first means both answers have been given before the main thread steps. A single
  // recorded answer then shows that the second was dropped and not merely late.
  for (auto& t : service->threads) t.join();
  // A thread can be joined only once, so the list is emptied to keep the destructor from joining
  // again.
  service->threads.clear();
  host().Step();
  EXPECT_EQ(service->shown, 2u);
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_TRUE(onMain);
  // With a platform service installed, the in-game alert must stay out of the way, or the player
  // would see two.
  EXPECT_FALSE(Layer().nativeAlert.get()->IsShown());
  Tidekit::Platform::ServiceSlot<Tidekit::Platform::INativeAlerts>::Clear();
}

TEST_F(TopDialogsTest, PreCmpLayoutSwitchesToTabletAtSixPointTwoInches) {
  Manager().ShowPreCMPDialog({});
  auto* layout = Layer().preCMP.get()->GetComponent<Tidekit::Consent::PreCPMDialogLayout>();
  ASSERT_NE(layout, nullptr);
  // The diagonal is about 1101 pixels, which at 320 dpi is roughly 3.4 inches and well below the
  // tablet limit.
  EXPECT_EQ(layout->appliedLayout(), "Mobile");  // the 540 x 960 phone at 320 dpi
  struct Case {
    float inches;
    const char* layout;
    float fontSize;
  };
  // The limit itself belongs to the tablet layout: 6.19 is still mobile and 6.2 is not.
  for (const Case& c : {Case{6.19f, "Mobile", 40}, Case{6.2f, "Tablet", 32}, Case{10, "Tablet", 32}}) {
    layout->Apply(c.inches);
    EXPECT_EQ(layout->appliedLayout(), c.layout) << c.inches;
    EXPECT_FLOAT_EQ(Layer().preCMPButtonLabel.get()->fontSize, c.fontSize);
    // The entry keeps the unscaled radius and only the image gets the divided one. Two tablet
    // layouts in a row therefore both give radius / 1.5 and do not shrink it twice.
    const auto& rounded = layout->roundeds.front();
    EXPECT_FLOAT_EQ(rounded.image.get()->cornerRadius,
                    rounded.cornerRadius / (std::string(c.layout) == "Mobile" ? 1.0f : 1.5f));
  }
}

TEST_F(TopDialogsTest, PreCmpButtonAnswersAndLeavesTheBackground) {
  int accepted = 0;
  Manager().ShowPreCMPDialog([&] { ++accepted; });
  EXPECT_EQ(Layer().preCMPButtonLabel.get()->text, "Continue");
  Tap(*Layer().preCMPButton.get());
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(Active(Layer().preCMP.get()));
  // The background is left up for a dialog that may follow; as in the consent test, it takes
  // HideAll to remove it.
  EXPECT_TRUE(Active(Layer().background.get()));
}

TEST_F(TopDialogsTest, ALinkBrokenOverTwoLinesIsClickableOnBoth) {
  auto& go = engine::GameObject::Create("Label", &Layer().gameObject().transform());
  auto& rect = go.AddComponent<engine::RectTransform>();
  // The box is too narrow for the whole sentence at font size 20, which forces a line break inside
  // the link's words.
  rect.sizeDelta = {200, 200};
  auto& text = go.AddComponent<engine::Text>();
  text.fontSize = 20;
  auto& label = go.AddComponent<Tidekit::UI::DialogLinkLabel>();
  // No prefab connects the parts here, so the label is given its text component by hand before
  // SetText writes to it.
  label.label = &text;
  int clicks = 0;
  label.SetText("Read the Terms of Service now", {{"Terms of Service", [&] { ++clicks; }}});
  const auto& segments = label.segments();
  ASSERT_EQ(segments.size(), 2u);
  // The space at the line break belongs to neither segment, so it is put back to compare with the
  // phrase.
  EXPECT_EQ(segments[0].text + " " + segments[1].text, "Terms of Service");
  EXPECT_GT(segments[0].box.y, segments[1].box.y);  // the first line is higher
  label.Click(0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
