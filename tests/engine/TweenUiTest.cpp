/*
 * Checks tweens that drive UI components and the volume of an audio source. Both tests set a frame
 * of 0.25 s, so two steps reach the middle of a one-second tween and two more reach its end, where
 * the value must land on its target.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

TEST(TweenUi, FadesFillsColoursAndPlacement) {
  TestHost host;
  host.set_frameDelta(0.25);
  auto& rect = RectTransform::Create("Button");
  auto& group = rect.gameObject().AddComponent<CanvasGroup>();
  auto& image = rect.gameObject().AddComponent<Image>();
  group.alpha = 0;
  image.fillAmount = 0.2f;
  rect.anchoredPosition = {10, 20};
  // Half-way in, InQuart gives 0.5^4 = 0.0625, while the linear tweens below are at half their
  // path: fill 0.2 to 0.6, y 20 to 70.
  tween::Fade(group, 1, 1).SetEase(Ease::InQuart);
  tween::FillAmount(image, 1, 1).SetEase(Ease::Linear);
  tween::ColorTo(image, Color(0, 0, 1, 0.5f), 1).SetEase(Ease::Linear);
  tween::AnchorPosY(rect, 120, 1).SetEase(Ease::Linear);
  host.Step(2);
  EXPECT_NEAR(group.alpha, 0.0625f, 1e-5f);
  EXPECT_NEAR(image.fillAmount, 0.6f, 1e-5f);
  // The image starts opaque white, so red falls from 1 to 0.5 and alpha from 1 to 0.75.
  EXPECT_NEAR(image.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(image.color.a, 0.75f, 1e-5f);
  EXPECT_EQ(rect.anchoredPosition.x, 10.0f);  // only y moves
  EXPECT_NEAR(rect.anchoredPosition.y, 70.0f, 1e-3f);
  host.Step(2);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
  EXPECT_EQ(image.color, Color(0, 0, 1, 0.5f));

  // Each tween targets its component: gone with it.
  auto fade = tween::Fade(image, 0, 1);
  Destroy(rect.gameObject());
  host.Step(2);
  EXPECT_FALSE(fade.IsActive());
}

TEST(TweenUi, AudioVolumeFade) {
  TestHost host;
  host.set_frameDelta(0.25);
  auto& drill = GameObject::Create("Drill").AddComponent<AudioSource>();
  drill.set_volume(0.1f);
  tween::Fade(drill, 0, 1).SetEase(Ease::InQuart);
  host.Step(2);
  // The eased share of the path is taken off the start value: 0.1 becomes 0.09375.
  EXPECT_NEAR(drill.volume(), 0.1f * (1 - 0.0625f), 1e-6f);
  host.Step(2);
  EXPECT_FLOAT_EQ(drill.volume(), 0.0f);
}
