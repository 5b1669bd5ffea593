/*
 * Assembles the stage HUD under one root with a canvas group, and separately the coin counter
 * under whatever parent the caller gives. Each helper creates its objects, attaches the UI
 * component and fills that component's references, and Build gathers the results as plain pointers
 * in HudParts. The skip button, start button and tutorial finger begin inactive, so other code has
 * to activate them when they are needed.
 */
#include "game/scene/screens/HudBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/CoinUI.h"
#include "game/scene/SceneContext.h"
#include "game/scene/screens/StageProgressBuilder.h"
#include "game/ui/LevelUI.h"
#include "game/ui/Palette.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StartButton.h"
#include "game/ui/TutorialFinger.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using namespace UiKit;

HudParts HudBuilder::Build(Transform& safeArea) {
  HudParts parts;
  GameObject& hud = Fill("HUD", safeArea);
  parts.root = &hud;
  parts.group = &hud.AddComponent<engine::CanvasGroup>();
  parts.group->blocksRaycasts = true;
  // Children draw in the order they are created, so the finger, coming first, lies beneath the
  // progress display, label and buttons.
  parts.finger = &BuildFinger(hud.transform());
  parts.progress = &StageProgressBuilder::Build(hud.transform());
  parts.level = &BuildLevel(hud.transform());
  parts.skip = &BuildSkip(hud.transform());
  parts.start = &BuildStart(hud.transform());
  return parts;
}

CoinUI& HudBuilder::BuildCoinCounter(Transform& top, SceneContext& ctx) {
  GameObject& pill = Node("CoinUI", top, kTopRight, {-105, -46}, {180, 60});
  // The pill is decoration and ignores raycasts, so a tap on it can reach what lies below.
  AddImage(pill, WithAlpha(Palette::White, 0.92f), "rounded", 30).raycastTarget = false;
  auto& coins = pill.AddComponent<CoinUI>();
  GameObject& icon = Node("CoinIcon", pill.transform(), {0, 0.5f}, {30, 0}, {46, 46});
  AddImage(icon, Palette::Gold, "coin").raycastTarget = false;
  // The icon is registered by name so that builders of other screens can find the landing point
  // through the context; the string must match the one they look up.
  ctx.Add("HudCoinIcon", icon);
  coins._Text = &Label("Text", pill.transform(), kCenter, {20, 0}, {120, 50}, "0", 32, Palette::Ink, true);
  // Right alignment keeps the last digit in place while a growing number extends left towards the
  // icon.
  coins._Text->alignment = engine::TextAnchor::MiddleRight;
  return coins;
}

LevelUI& HudBuilder::BuildLevel(Transform& hud) {
  GameObject& pill = Node("LevelUI", hud, kTopLeft, {110, -46}, {190, 60});
  AddImage(pill, WithAlpha(Palette::White, 0.92f), "rounded", 30).raycastTarget = false;
  auto& level = pill.AddComponent<LevelUI>();
  level.Text = &AddText(Fill("Text", pill.transform()), "Stage 1", 32, Palette::Ink, true);
  return level;
}

SkipUI& HudBuilder::BuildSkip(Transform& hud) {
  // The holder stays active and only the button inside it is hidden, so SkipUI sits on an active
  // object and switches the button through its Button reference. StartButton works the other way
  // round: there the holder itself is hidden.
  GameObject& holder = Fill("SkipUI", hud);
  auto& skip = holder.AddComponent<SkipUI>();
  ButtonParts b = MakeButton("ButtonSkip", holder.transform(), kTopLeft, {80, -250}, {150, 64}, "Skip", Palette::Sky,
                             On(skip, [](SkipUI& s) { s.OnClickSkip(); }), 30);
  AddAdBadge(*b.root);
  skip.Button = b.button;
  b.root->SetActive(false);
  return skip;
}

StartButton& HudBuilder::BuildStart(Transform& hud) {
  GameObject& holder = Node("StartButton", hud, kBottom, {0, 200}, {320, 110});
  auto& start = holder.AddComponent<StartButton>();
  ButtonParts b = MakeButton("Button", holder.transform(), kCenter, {0, 0}, {320, 110}, "START", Palette::ButtonGreen,
                             On(start, [](StartButton& s) { s.OnClickStart(); }), 46);
  // Stretching replaces the fixed placement given just above, so the button follows the size of
  // its holder from here on.
  b.root->GetComponent<engine::RectTransform>()->Stretch();
  holder.SetActive(false);
  return start;
}

TutorialFinger& HudBuilder::BuildFinger(Transform& hud) {
  // Over the ear canal's centre, where the drag begins.
  const Vector2 at{(EarLayout::CanalCenterU - 0.5f) * EarLayout::ScreenWidth,
                   (EarLayout::CanalCenterV - 0.5f) * EarLayout::ScreenHeight};
  // The canal centre is a fraction of the screen, and subtracting 0.5 makes it an offset from the
  // middle: a U of 0.6 would give a tenth of ScreenWidth to the right, and 0.5 no offset at all.
  GameObject& center = Node("TutorialFinger", hud, kCenter, at, {10, 10});
  auto& finger = center.AddComponent<TutorialFinger>();
  GameObject& hand = Node("Finger", center.transform(), kCenter, {0, 0}, {70, 70});
  AddImage(hand, WithAlpha(Palette::White, 0.95f), "circle").raycastTarget = false;
  GameObject& tip = Node("Tip", hand.transform(), kCenter, {0, 0}, {34, 34});
  AddImage(tip, Palette::Coral, "circle").raycastTarget = false;
  Label("Hint", hand.transform(), kCenter, {0, -62}, {200, 40}, "Drag!", 28, Palette::White, true).outline = true;
  // The finger moves by its local position; its reach is how far `right` sits.
  GameObject& right = Node("Right", center.transform(), kCenter, {0, 0}, {4, 4});
  // The marker is moved by local position, in the same space as the hand, so that both can be
  // compared directly. At 140 it lies 140 units to the right of the centre.
  right.transform().set_localPosition({140, 0, 0});
  finger.finger = &hand.transform();
  finger.center = &center.transform();
  finger.right = &right.transform();
  center.SetActive(false);
  return finger;
}

}  // namespace Velmora
