/*
 * Builds the failed-stage screen: a full-screen shade, a card on it with heart, texts and button,
 * and a RetryUI on the root that receives the button's click. The screen is returned hidden.
 */
#include "game/scene/screens/RetryScreenBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/Palette.h"
#include "game/ui/RetryUI.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using namespace UiKit;

RetryUI& RetryScreenBuilder::Build(engine::Transform& screens) {
  engine::GameObject& root = FullScreenPanel("RetryUI", screens, 0.5f);
  auto& retry = root.AddComponent<RetryUI>();
  engine::GameObject& card = Node("Icon", root.transform(), kCenter, {0, 60}, {420, 360});
  AddImage(card, kCard, "rounded", 36);
  // The canvas group sits on the card and not on the root, so RetryUI can fade the card with
  // everything on it while the shade keeps its own opacity.
  retry.ImageIconCanvasGroup = &card.AddComponent<engine::CanvasGroup>();
  engine::GameObject& heart = Node("Heart", card.transform(), kTop, {0, -90}, {110, 100});
  // The heart takes no raycasts; the card's own image is left at its default.
  AddImage(heart, Palette::Coral, "heart").raycastTarget = false;
  Label("Title", card.transform(), kCenter, {0, -10}, {380, 60}, "Ouch!", 50, Palette::Coral, true);
  Label("Text", card.transform(), kCenter, {0, -60}, {380, 40}, "The patient felt that one.", 26, kMuted);
  MakeButton("ButtonRetry", card.transform(), kBottom, {0, 60}, {280, 84}, "Try again", Palette::ButtonGreen,
             On(retry, [](RetryUI& r) { r.OnClickRetry(); }), 36);
  root.SetActive(false);
  return retry;
}

}  // namespace Velmora
