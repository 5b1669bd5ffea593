// The loading screen shows one busy ring: its own, or none while the SDK's
// dialog layer spins its ring over it (the consent step of a first start
// runs while the start waits for remote configuration).
#include "game/ui/LoadingUI.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/TopDialogsManager.h"
#include "tests/game/UIManagerTestFixture.h"

namespace gametest {
namespace {

class LoadingSpinnerTest : public ScreensFixture {
 protected:
  void SetUp() override {
    UseStage();
    BuildScreens();
  }
};

TEST_F(LoadingSpinnerTest, TheScreenLeavesTheRingToTheDialogLayerWhileThatOneSpins) {
  Velmora::LoadingUI& loading = *ui->LoadingUI();
  auto& dialogs = Tidekit::UI::TopDialogsManager::Instance();
  ASSERT_NE(dialogs.dialogs(), nullptr);
  const engine::GameObject& layerRing = *dialogs.dialogs()->indicatior;
  loading.Show();
  host.Step();
  EXPECT_TRUE(loading.Indicator->activeInHierarchy());

  dialogs.ShowIndicator();
  host.Step();
  EXPECT_TRUE(layerRing.activeInHierarchy());
  EXPECT_FALSE(loading.Indicator->activeInHierarchy());
  EXPECT_TRUE(loading.gameObject().activeInHierarchy()) << "the screen itself stays, with its text";

  dialogs.HideIndicator();
  host.Step();
  EXPECT_TRUE(loading.Indicator->activeInHierarchy());
}

}  // namespace
}  // namespace gametest
