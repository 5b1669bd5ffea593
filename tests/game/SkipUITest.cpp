// The skip button slides in from the left only while the player may play.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SkipUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

class SkipUITest : public ScreensFixture {
 protected:
  void SetUp() override {
    UseStage();
    BuildScreens();
    skip = ui->SkipUI();
    rect = skip->Button->gameObject().GetComponent<engine::RectTransform>();
  }
  float Left() const { return rect->screenRect().x; }
  Velmora::SkipUI* skip = nullptr;
  engine::RectTransform* rect = nullptr;
};

TEST_F(SkipUITest, SlidesInThreeSecondsLaterWhileThePlayerMayPlay) {
  master->StartFlag = true;
  skip->FadeIn();
  EXPECT_TRUE(skip->Button->gameObject().activeInHierarchy());
  EXPECT_LT(Left(), -500);  // off-screen to the left
  host.StepSeconds(2.9);
  EXPECT_LT(Left(), -500);
  host.StepSeconds(1.2);
  EXPECT_NEAR(Left(), 0.0f, 1.0f);  // its left side on the screen's edge

  skip->FadeIn();  // after the next ear: out and in again, to the same place
  host.StepSeconds(4.2);
  EXPECT_NEAR(Left(), 0.0f, 1.0f);
}

TEST_F(SkipUITest, StaysOffScreenWhenThePlayerMayNotPlayYet) {
  master->StartFlag = false;
  skip->FadeIn();
  host.StepSeconds(5);
  EXPECT_LT(Left(), -500);
}

TEST_F(SkipUITest, WithoutALoadedAdTheSkipDoesNothing) {
  master->StartFlag = true;
  skip->FadeIn();
  host.StepSeconds(4.2);
  Tap(skip->Button->gameObject());
  host.StepSeconds(1);
  EXPECT_TRUE(skip->Button->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui->ClearUI()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace gametest
