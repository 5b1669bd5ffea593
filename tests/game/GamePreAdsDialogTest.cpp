// The game's interstitial with the pre-ads dialog on: the shipped ad
// settings give Velmora's own dialog, whose cotton swab slides in from the
// left over 0.7 s while the SDK's drop and gauge stay still.
#include "engine/ui/Text.h"
#include "engine/app/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MyAdManager.h"
#include "sdk/ads/DummyAds.h"
#include "sdk/ads/ui/PreAdsDialog.h"
#include "game/ui/VelmoraPreAdsDialogAnimation.h"
#include "tests/game/GameSceneFixture.h"

namespace gametest {
namespace {

class GamePreAdsDialogTest : public GameSceneFixture {
 protected:
  GamePreAdsDialogTest() { host.engine().application().buildFlavour = engine::BuildFlavour::Development; }
};

TEST_F(GamePreAdsDialogTest, TheSwabSlidesInAndTheBaseAnimationStaysStill) {
  GameSettings(R"({"UsePreAdsDialog": true, "IntervalFromLastInterstitialAdSeconds": 0, "IntervalFromInstallSeconds": 0,
                   "IntervalFromOpenSeconds": 0, "CountFromLastInterstitialAd": 0, "IntervalFromRewardAdSeconds": 0})");
  StartAds();
  LoadGame();
  auto& ads = Tidekit::Ads::AdManager::Instance();
  ASSERT_TRUE(host.StepUntil([&] { return ads.IsInterstitialLoaded(); }, 30));

  bool closed = false;
  Velmora::MyAdManager::Instance()->ShowInterstitialWithKey("GameOver", [&] { closed = true; }, {});
  Tidekit::Ads::UI::PreAdsDialog* dialog = ads.preAdsDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsShown());
  auto* animation = dynamic_cast<Velmora::VelmoraPreAdsDialogAnimation*>(dialog->animation.get());
  ASSERT_NE(animation, nullptr) << "the shipped template is not the game's dialog";
  ASSERT_NE(animation->swab.get(), nullptr);
  EXPECT_EQ(animation->mainLabel.get(), dialog->titleLabel.get());
  EXPECT_EQ(animation->subLabel.get(), dialog->messageLabel.get());

  const engine::Vector2 rest = animation->RestPosition();
  auto swabX = [&] { return animation->swab->anchoredPosition.x; };
  EXPECT_FLOAT_EQ(swabX(), rest.x - 100);
  // Halfway through the 0.7 s the swab is 1 − 0.5³ of the way in.
  host.StepSeconds(0.35);
  EXPECT_NEAR(swabX(), rest.x - 100 * 0.125f, 2.5f);
  host.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(swabX(), rest.x);
  EXPECT_EQ(animation->swab->anchoredPosition.y, rest.y);
  EXPECT_EQ(animation->swab->transform().localPosition().z, 0);

  // Neither the drop nor the gauge of the SDK's animation runs.
  EXPECT_EQ(animation->icon.get() == nullptr || !animation->icon->gameObject().activeInHierarchy(), true);
  const auto* gauge = animation->gauge.get();
  EXPECT_TRUE(gauge == nullptr || !gauge->gameObject().activeInHierarchy() || gauge->fillAmount == 0);

  // The ad follows the dialog as with the SDK's own.
  host.StepSeconds(0.5);
  Tidekit::Ads::DummyAds* screen = nullptr;
  for (const auto& go : host.engine().objects())
    if (auto* d = go->GetComponent<Tidekit::Ads::DummyAds>()) screen = d;
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsShown());
  screen->OnClickClose();
  host.Step(3);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(dialog->IsShown());
}

}  // namespace
}  // namespace gametest
