// The progress display: the circles and bar of one ear, and the ear markers
// and shared circle row of a group.
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/StageProgressUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::PlayCircle;
using Velmora::StageProgressUI;
using Velmora::StageType;

// A test must call BuildScreens() before Progress(), which dereferences the screen held by `ui`
// without a null check. The expected values are read from the circles themselves (their colours
// and icon names), so a change of palette or picture needs no change here.
class StageProgressUITest : public ScreensFixture {
 protected:
  StageProgressUI& Progress() { return *ui->StageProgressUI(); }
  // A circle that was never assigned counts as off. Only the object's own flag is read, so a
  // circle that is switched on under a hidden parent still counts as on.
  static bool On(const engine::Ref<PlayCircle>& c) { return c && c->gameObject().activeSelf(); }
  static engine::Color Bg(const PlayCircle& c) { return c.ImageIconBG->color; }
  /// The picture a circle should draw for a step's tool.
  static const std::string& IconOfStep(const PlayCircle& c, StageType type) {
    // There is no default label, so a compiler that checks enum switches can point out a step kind
    // added later. Pick, None and Coin share the cotton picture with Cotton, and the return after
    // the switch answers for a value outside the enumerators.
    switch (type) {
      case StageType::Laser: return c.IconLaser;
      case StageType::Cutter: return c.IconCutter;
      case StageType::Drill: return c.IconDrill;
      case StageType::BugTweezers: return c.IconTweezers;
      case StageType::Disinfect: return c.IconDisinfect;
      case StageType::Cotton:
      case StageType::Pick:
      case StageType::None:
      case StageType::Coin: return c.IconCotton;
    }
    return c.IconCotton;
  }
};

TEST_F(StageProgressUITest, OneEarUsesTheCirclesThatFitItsSteps) {
  // The flags left, middle and right stand for PlayCircle1, PlayCircle2 and PlayCircle3. Two steps
  // take the outer pair and leave the middle out; a single step takes the middle alone and has no
  // bar, as there is no second circle to lead to.
  struct Case {
    std::vector<StageType> steps;
    bool left, middle, right, bar;
  };
  const Case cases[] = {
      {{StageType::Cotton, StageType::Laser, StageType::Drill}, true, true, true, true},
      {{StageType::Cotton, StageType::Laser}, true, false, true, true},
      {{StageType::Disinfect}, false, true, false, false},
  };
  master->IsMultiStageMode = false;
  BuildScreens();
  for (const Case& c : cases) {
    // The step counts 3, 2 and 1 differ between the cases, so the count alone tells which one
    // failed.
    SCOPED_TRACE(c.steps.size());
    UseStage(c.steps);
    StageProgressUI& p = Progress();
    // All three cases share one display, so the index goes back to the start before each Show();
    // the first circle could otherwise not be expected to be the current one.
    p.ResetIndex();
    p.Show();
    EXPECT_EQ(On(p.PlayCircle1), c.left);
    EXPECT_EQ(On(p.PlayCircle2), c.middle);
    EXPECT_EQ(On(p.PlayCircle3), c.right);
    EXPECT_EQ(p.PlayBar->gameObject().activeSelf(), c.bar);
    // The fill has to be zero even where the bar is hidden, so an ear shown later never starts
    // with a partly filled bar left from this one.
    EXPECT_EQ(p.PlayBar->fillAmount, 0.0f);
    // The front of PlayCircles is the first circle in use, which is not always PlayCircle1: for
    // the lone Disinfect step it is the middle circle.
    EXPECT_EQ(p.PlayCircles.front()->ImageIcon->sprite, IconOfStep(*p.PlayCircles.front(), c.steps.front()));
    EXPECT_EQ(Bg(*p.PlayCircles.front()), p.PlayCircles.front()->ColorCurrent);
    EXPECT_TRUE(p.SingleStage->activeSelf());
    EXPECT_TRUE(p.gameObject().activeSelf());
  }
}

TEST_F(StageProgressUITest, TwoStepsFillTheBarInTwoSecondsAndMoveToTheRightCircle) {
  master->IsMultiStageMode = false;
  UseStage({StageType::Cotton, StageType::Cutter});
  BuildScreens();
  StageProgressUI& p = Progress();
  p.Show();
  p.Next();
  // With two steps the circles in use are the outer ones, so the neighbour of PlayCircle1 is
  // PlayCircle3 and not PlayCircle2. The colours are checked before any time passes: they change
  // with Next() itself, and only the bar and the check mark are animated.
  PlayCircle& left = *p.PlayCircle1;
  PlayCircle& right = *p.PlayCircle3;
  EXPECT_EQ(Bg(left), left.ColorComplete);
  EXPECT_FLOAT_EQ(left.ImageIcon->color.a, 0.3f);
  EXPECT_TRUE(left.ImageCheck->gameObject().activeSelf());
  EXPECT_EQ(Bg(right), right.ColorCurrent);
  host.StepSeconds(1.0);
  // One second is half of the fill time. The wide bounds prove that the bar is on its way, neither
  // still empty nor already full, without fixing the easing curve.
  EXPECT_GT(p.PlayBar->fillAmount, 0.2f);
  EXPECT_LT(p.PlayBar->fillAmount, 0.95f);
  // 1.0 + 1.1 = 2.1 s, just past the two seconds of the fill, so the last frame of the animation
  // has surely run.
  host.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(p.PlayBar->fillAmount, 1.0f);
  // The check mark pops in at twice its size and settles in half a second.
  EXPECT_EQ(left.ImageCheck->transform().localScale(), engine::Vector3(1));
}

TEST_F(StageProgressUITest, AOneStepEarOnlyCompletesItsCircle) {
  master->IsMultiStageMode = false;
  UseStage({StageType::Laser});
  BuildScreens();
  StageProgressUI& p = Progress();
  p.Show();
  p.Next();
  // One call more than the ear has steps: Index has to stay at 1, the step count, and the circle
  // has to stay complete.
  p.Next();
  EXPECT_EQ(p.Index, 1);
  EXPECT_EQ(Bg(*p.PlayCircle2), p.PlayCircle2->ColorComplete);
  // As long as a two-step ear needs to fill its bar, so a fill started here by mistake would show
  // by now.
  host.StepSeconds(2.1);
  EXPECT_EQ(p.PlayBar->fillAmount, 0.0f);
  EXPECT_FALSE(p.PlayBar->gameObject().activeSelf());
}

TEST_F(StageProgressUITest, AGroupLaysOneRowOfCirclesWithABarPerEar) {
  // Playing order: the current ear (last in the list) first.
  Velmora::Stage& second = AddStage("Stage02", {StageType::Laser});
  Velmora::Stage& third = AddStage("Stage03", {StageType::Drill, StageType::BugTweezers});
  Velmora::Stage& current = UseStage({StageType::Cotton, StageType::Cutter});
  // The steps are laid out in playing order, which gives circles 0 and 1 to Cotton and Cutter,
  // circle 2 to Laser, and circles 3 and 4 to Drill and BugTweezers: 2 + 1 + 2 = 5 circles.
  manager->MultiStages = {&second, &third, &current};
  BuildScreens();
  StageProgressUI& p = Progress();
  p.Show();
  ASSERT_EQ(p.MultiStagePlayCircles, p.PlayCircleRows[4]);  // the row of five
  // One inner list for each ear in playing order, holding the indices of its circles in the shared
  // row.
  EXPECT_EQ(p.MultiStageSettings, (std::vector<std::vector<int>>{{0, 1}, {2}, {3, 4}}));
  auto circleX = [&](int i) {
    return p.MultiStagePlayCircles->PlayCircles[i]
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->anchoredPosition.x;
  };
  auto bar = [&](int k) { return p.MultiStageBars[k]->ImageBar->gameObject().GetComponent<engine::RectTransform>(); };
  // First and last circle of each ear. The second ear has one step, so both ends are circle 2: its
  // bar is centred on that circle and has zero width.
  const std::pair<int, int> spans[] = {{0, 1}, {2, 2}, {3, 4}};
  for (int k = 0; k < 3; ++k) {
    const auto [a, b] = spans[k];
    EXPECT_FLOAT_EQ(bar(k)->anchoredPosition.x, (circleX(a) + circleX(b)) / 2) << k;
    EXPECT_FLOAT_EQ(bar(k)->size().x, circleX(b) - circleX(a)) << k;
  }
  // Circle 3 is the first step of the third ear, so its drill picture proves that the icons follow
  // the playing order and not the order of MultiStages.
  EXPECT_EQ(p.MultiStagePlayCircles->PlayCircles[3]->ImageIcon->sprite,
            p.MultiStagePlayCircles->PlayCircles[3]->IconDrill);
  // The first ear's circles at their full size; the others small.
  EXPECT_FLOAT_EQ(p.MultiStagePlayCircles->PlayCircles[0]->transform().localScale().x, PlayCircle::DefaultSize);
  EXPECT_FLOAT_EQ(p.MultiStagePlayCircles->PlayCircles[2]->transform().localScale().x, PlayCircle::MiniSize);

  // Ear one done: the second ear's circle becomes current and full size.
  p.Next();
  p.Next();
  // The two Next() calls complete the two steps of the first ear; only then does MultiStageNext()
  // hand over to the next ear, which swaps the sizes of their circles.
  p.MultiStageNext();
  PlayCircle& middle = *p.MultiStagePlayCircles->PlayCircles[2];
  EXPECT_EQ(Bg(middle), middle.ColorCurrent);
  EXPECT_FLOAT_EQ(middle.transform().localScale().x, PlayCircle::DefaultSize);
  EXPECT_FLOAT_EQ(p.MultiStagePlayCircles->PlayCircles[0]->transform().localScale().x, PlayCircle::MiniSize);
  EXPECT_EQ(p.MultiStageCircles[0]->ImageCircle3->gameObject().activeSelf(), true);  // the first ear's marker: done
}

TEST_F(StageProgressUITest, EarMarkersFollowTheGroupSize) {
  BuildScreens();
  StageProgressUI& p = Progress();
  struct Case {
    int ears;
    bool left, middle, right;
  };
  for (const Case& c : {Case{3, true, true, true}, Case{2, true, false, true}, Case{1, false, true, false}}) {
    SCOPED_TRACE(c.ears);
    // The markers are switched off before each case, so one that is on afterwards was turned on by
    // this call and is not left over from the larger group before it. No stage is needed, as
    // MultiStageShow() is given the number of ears.
    for (auto* m : {p.MultiStageCircle1.get(), p.MultiStageCircle2.get(), p.MultiStageCircle3.get()})
      m->gameObject().SetActive(false);
    p.MultiStageShow(c.ears);
    EXPECT_EQ(p.MultiStageCircle1->gameObject().activeSelf(), c.left);
    EXPECT_EQ(p.MultiStageCircle2->gameObject().activeSelf(), c.middle);
    EXPECT_EQ(p.MultiStageCircle3->gameObject().activeSelf(), c.right);
    // The first marker in use is the current one: halo on.
    EXPECT_TRUE(p.MultiStageCircles.front()->ImageCircle1->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace gametest
