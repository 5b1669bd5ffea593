// The clinic-room item reveal: the desk comes free, the others by ad; the
// lose-it waits for its fade and records the item as refused.
#include "game/progression/ButtonFreeGet.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/NewSkinView.h"
#include "game/progression/SkinGetUI.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

using Velmora::ClinicRoomSkin;

// The screens come from the shared fixture and are only looked up here. Both pointers start null
// and are filled in SetUp, so a test may use them right away. Each test drives time itself with
// StepSeconds.
class SkinGetUITest : public ScreensFixture {
 protected:
  void SetUp() override {
    UseStage();
    BuildScreens();
    // Read only after BuildScreens, since ui hands out the screens built there.
    view = ui->NewSkinView();
    screen = ui->SkinGetUI();
  }
  // Null counts as off, and so does an active button under a hidden parent, because the whole
  // chain of parents is asked.
  static bool On(const engine::Behaviour* b) { return b && b->gameObject().activeInHierarchy(); }
  Velmora::NewSkinView* view = nullptr;
  Velmora::SkinGetUI* screen = nullptr;
};

TEST_F(SkinGetUITest, TheDeskIsFreeOnceItsButtonHasFadedIn) {
  screen->SetRewordMode();
  view->StartView(ClinicRoomSkin::Desk);
  EXPECT_TRUE(On(screen));
  EXPECT_TRUE(view->_Desk->activeInHierarchy());
  EXPECT_EQ(view->_Desk->transform().localScale(), engine::Vector3(0));  // pops in
  host.StepSeconds(1.5);
  EXPECT_TRUE(On(screen->_ButtonFreeGet.get()));
  EXPECT_FALSE(On(screen->_ButtonGetIt.get()));
  // 1.5 s in, the button is visible but its fade is not over, so the press must leave the desk's
  // record at 0. The same press at 2.1 s is taken.
  screen->OnTriggerFreeGetIt();  // still fading in
  EXPECT_EQ(master->GetClinicRoomSkin(ClinicRoomSkin::Desk), 0);
  host.StepSeconds(0.6);
  screen->OnTriggerFreeGetIt();
  EXPECT_EQ(master->GetClinicRoomSkin(ClinicRoomSkin::Desk), 1);
  EXPECT_FALSE(On(screen));
  EXPECT_FALSE(On(view));
}

TEST_F(SkinGetUITest, OtherItemsOfferTheAdThenTheLoseItWhichRecordsTheRefusal) {
  view->StartView(ClinicRoomSkin::Clock);
  host.StepSeconds(1.1);
  EXPECT_TRUE(On(screen->_ButtonGetIt.get()));
  EXPECT_FALSE(On(screen->_ButtonLoseIt.get()));
  host.StepSeconds(1.0);  // 2.1 s: the lose-it button is fading in
  EXPECT_TRUE(On(screen->_ButtonLoseIt.get()));
  screen->OnTriggerLoseIt();
  EXPECT_EQ(master->GetClinicRoomSkin(ClinicRoomSkin::Clock), 0);
  host.StepSeconds(1.0);
  screen->OnTriggerLoseIt();
  // A refusal is stored as 2, an item taken as 1 and an undecided one as 0, so ownership cannot be
  // read as "not zero".
  EXPECT_EQ(master->GetClinicRoomSkin(ClinicRoomSkin::Clock), 2);
  EXPECT_FALSE(master->HasSkin(ClinicRoomSkin::Clock));
  EXPECT_FALSE(On(screen));
}

}  // namespace
}  // namespace gametest
