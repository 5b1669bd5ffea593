/*
 * Builds the reveal screen under one ToolGetUI component, plus a separate veil object. Build
 * creates the component first, because the four group builders store their parts in its fields and
 * the button handlers call back into it through On. Several parts share a place on screen as
 * alternatives, so what is visible depends on each part's own active flag. The tools group starts
 * active, while the skins group, coin bonus, gauge messages and tap prompt start hidden; the root
 * is hidden last, over all of them.
 */
#include "game/scene/screens/ToolGetScreenBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/ToolGetUI.h"
#include "game/scene/screens/RevealButton.h"
#include "game/ui/Palette.h"
#include "game/ui/TapToContinue.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using namespace UiKit;

GameObject& ToolGetScreenBuilder::BuildVeil(Transform& screens) {
  GameObject& bg = Fill("CanvasToolGetBG", screens);
  GameObject& veil = Fill("Veil", bg.transform());
  // The veil is only seen, not touched: with raycasts off, taps pass to what lies beneath.
  AddImage(veil, WithAlpha(Palette::Ink, 0.18f), "rect", 0).raycastTarget = false;
  // Only the outer object is switched off, so activating it is enough to bring up the veil inside.
  bg.SetActive(false);
  return bg;
}

ToolGetUI& ToolGetScreenBuilder::Build(Transform& screens) {
  GameObject& toolRoot = Fill("ToolGetUI", screens);
  auto& toolGet = toolRoot.AddComponent<ToolGetUI>();
  BuildToolsGroup(toolGet, toolRoot.transform());
  BuildSkinsGroup(toolGet, toolRoot.transform());
  BuildTapToContinue(toolGet, toolRoot.transform());
  BuildChoice(toolGet, toolRoot.transform());
  toolRoot.SetActive(false);
  return toolGet;
}

// A new tool, or the coin bonus of a tool gauge filled with every tool owned.
void ToolGetScreenBuilder::BuildToolsGroup(ToolGetUI& toolGet, Transform& root) {
  GameObject& tools = Fill("ToolsGroup", root);
  toolGet._ToolsGroup = &tools;
  toolGet._TextNewTool =
      &Label("TextNewTool", tools.transform(), kTop, {0, -150}, {500, 70}, "New tool!", 56, Palette::Sun, true);
  toolGet._TextNewTool->outline = true;
  toolGet._TextUnlocked =
      &Label("TextUnlocked", tools.transform(), kTop, {0, -212}, {500, 44}, "Unlocked", 32, Palette::White, true);
  // The bonus title takes nearly the same place as "New tool!", 20 units lower, so the two are
  // alternatives: showing it calls for hiding the other title and the "Unlocked" line.
  toolGet._TextBonusCoin =
      &Label("TextBonusCoin", tools.transform(), kTop, {0, -170}, {500, 80}, "Bonus +300", 56, Palette::Gold, true);
  toolGet._TextBonusCoin->outline = true;
  toolGet._TextBonusCoin->gameObject().SetActive(false);
  GameObject& coinImage = Node("CoinImage", tools.transform(), kTop, {-190, -170}, {56, 56});
  AddImage(coinImage, Palette::Gold, "coin").raycastTarget = false;
  // The coin is hidden separately from the bonus text, so both must be switched on for a bonus.
  coinImage.SetActive(false);
  toolGet._CoinImage = &coinImage;
  toolGet._ToolMessageForMergeGauge = &Label("ToolMessageForMergeGauge", tools.transform(), kTop, {0, -255}, {500, 36},
                                             "Your gauge filled up!", 26, Palette::White)
                                           .gameObject();
  toolGet._ToolMessageForMergeGauge->SetActive(false);
}

void ToolGetScreenBuilder::BuildSkinsGroup(ToolGetUI& toolGet, Transform& root) {
  GameObject& skins = Fill("SkinsGroup", root);
  toolGet._SkinsGroup = &skins;
  Label("TextNewSkin", skins.transform(), kTop, {0, -150}, {500, 70}, "New skin!", 56, Palette::Sun, true).outline =
      true;
  Label("TextSkinHint", skins.transform(), kTop, {0, -212}, {500, 44}, "Watch an ad to keep it", 28, Palette::White);
  toolGet._SkinMessageForMergeGauge = &Label("SkinMessageForMergeGauge", skins.transform(), kTop, {0, -255}, {500, 36},
                                             "Your gauge filled up!", 26, Palette::White)
                                           .gameObject();
  // The message has a flag of its own, so showing the skins group does not bring it up.
  toolGet._SkinMessageForMergeGauge->SetActive(false);
  skins.SetActive(false);
}

void ToolGetScreenBuilder::BuildTapToContinue(ToolGetUI& toolGet, Transform& root) {
  GameObject& tap = Node("TapToContinue", root, kBottom, {0, 60}, {400, 50});
  auto& tapToContinue = tap.AddComponent<TapToContinue>();
  tapToContinue._CanvasGroup = &tap.AddComponent<engine::CanvasGroup>();
  AddText(tap, "Tap to continue", 30, Palette::White, true);
  GameObject& tapArea = Fill("TapArea", tap.transform());
  // Fully transparent, but unlike the veil and the coin it keeps its raycast setting, since the
  // button needs a surface that can be hit. Turning raycasts off would leave the prompt deaf to
  // taps.
  AddImage(tapArea, WithAlpha(Palette::White, 0.0f), "rect", 0);
  tapArea.AddComponent<engine::Button>().onClick.AddListener(On(toolGet, [](ToolGetUI& t) { t.OnClickContinue(); }));
  tap.SetActive(false);
  toolGet._TapToContinue = &tapToContinue;
}

// A new tool is kept by a rewarded ad or for free; a new skin by an ad.
void ToolGetScreenBuilder::BuildChoice(ToolGetUI& toolGet, Transform& root) {
  const engine::Color declined = WithAlpha(Palette::Ink, 0.55f);
  // Three accept buttons share one spot, {0, 200}: the tool by ad, the tool for free and the skin.
  // The two decline buttons likewise share {0, 95}, so at most one of each kind should be active
  // at a time.
  toolGet._ButtonGetItTool =
      &RevealButton<ButtonGetIt>("ButtonGetItTool", root, {0, 200}, {320, 96}, "Get it!", Palette::ButtonGreen,
                                 On(toolGet, [](ToolGetUI& t) { t.OnTriggerGetItTool(); }), true);
  toolGet._ButtonLoseItTool =
      &RevealButton<ButtonLoseIt>("ButtonLoseItTool", root, {0, 95}, {220, 56}, "No thanks", declined,
                                  On(toolGet, [](ToolGetUI& t) { t.OnTriggerLoseItTool(); }), false, 26);
  // The flag after the handler is true for the two ad choices and false here, and the handler
  // differs too, so the free offer needs its own button and not just another text.
  toolGet._ButtonGetItTool_Free =
      &RevealButton<ButtonGetIt>("ButtonGetItTool_Free", root, {0, 200}, {320, 96}, "Get it!", Palette::ButtonGreen,
                                 On(toolGet, [](ToolGetUI& t) { t.OnTriggerGetItToolFree(); }), false);
  toolGet._ButtonGetIt =
      &RevealButton<ButtonGetIt>("ButtonGetIt", root, {0, 200}, {320, 96}, "Get skin", Palette::ButtonBlue,
                                 On(toolGet, [](ToolGetUI& t) { t.OnTriggerGetIt(); }), true);
  toolGet._ButtonLoseIt =
      &RevealButton<ButtonLoseIt>("ButtonLoseIt", root, {0, 95}, {220, 56}, "No thanks", declined,
                                  On(toolGet, [](ToolGetUI& t) { t.OnTriggerLoseIt(); }), false, 26);
}

}  // namespace Velmora
