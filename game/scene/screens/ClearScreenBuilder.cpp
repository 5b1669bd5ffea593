/*
 * Builds the result screen shown after a stage and stores its parts in the ClearUI component for
 * later control. A shaded panel holds the board, with the skin gauge, the tool gauge and the coin
 * reward, and below it the reward buttons, whose clicks call back into ClearUI. Parts that appear
 * later (prize icons, the coin template, the buttons and the screen itself) are created and wired
 * now but left inactive.
 */
#include "game/scene/screens/ClearScreenBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/ClearUI.h"
#include "game/progression/MoveCoin.h"
#include "game/ui/Palette.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using namespace UiKit;

// The coin layer and the landing place belong to the caller and are only referenced. The buttons
// go under the panel and not the board: the board ends at y = 170 - 220 = -50, and the upper
// buttons begin at -120. The root is switched off last, when everything is wired, so the caller
// receives a hidden screen and must activate it.
ClearUI& ClearScreenBuilder::Build(Transform& screens, Transform& coinLayer, Transform& landing) {
  GameObject& root = Fill("ClearUI", screens);
  auto& clear = root.AddComponent<ClearUI>();
  GameObject& panel = Fill("ResultPanel", root.transform());
  Shade(panel, 0.35f);
  clear._ResultPanel = &panel;

  GameObject& board = Node("ImageResultBase", panel.transform(), kCenter, {0, 170}, {460, 440});
  AddImage(board, kCard, "rounded", 40);
  clear._ImageResultBase = &board;
  Label("Title", board.transform(), kTop, {0, -50}, {420, 64}, "Ear clean!", 48, Palette::Coral, true);

  BuildSkinGauge(clear, board.transform());
  BuildToolGauge(clear, board.transform());
  BuildCoinReward(clear, board.transform(), coinLayer, landing);
  BuildRewardChoice(clear, panel.transform());
  root.SetActive(false);
  return clear;
}

// The present box and the skin gauge.
void ClearScreenBuilder::BuildSkinGauge(ClearUI& clear, Transform& board) {
  GameObject& boxBg = Node("ImageBoxBG", board, kCenter, {-150, 70}, {110, 110});
  AddImage(boxBg, WithAlpha(Palette::Sun, 0.35f), "circle").raycastTarget = false;
  clear._ImageBoxBG = &boxBg;
  GameObject& box = ToolIcon("PresentBox", board, {-150, 70}, 86, Palette::Coral, "Gift", "rounded");
  clear._PresentBox = &box;
  BarParts skinBar = MakeBar("GaugeNewSkin", board, kCenter, {45, 70}, {250, 34}, kTrack, Palette::Sun);
  // ClearUI gets the bar's fill and its text separately, so whoever changes the amount must update
  // both; they start with the text at 0%.
  clear._ImageGaugeNewSkin = skinBar.fill;
  clear._TextGaugeNewSkin = &AddText(Fill("Text", skinBar.root->transform()), "0%", 24, Palette::Ink, true);
  Label("SkinCaption", board, kCenter, {45, 110}, {250, 30}, "New skin", 22, kMuted, true);
}

// The tool gauge with the gift it fills towards.
void ClearScreenBuilder::BuildToolGauge(ClearUI& clear, Transform& board) {
  GameObject& toolBar = Node("ImageResultToolBarBase", board, kCenter, {0, -40}, {420, 90});
  clear._ImageResultToolBarBase = &toolBar;
  Label("ToolCaption", toolBar.transform(), kCenter, {-40, 34}, {300, 30}, "Next tool", 22, kMuted, true);
  BarParts toolGauge = MakeBar("GaugeItem", toolBar.transform(), kCenter, {-40, -6}, {300, 30}, kTrack, Palette::Mint);
  clear._ImageGaugeItem = toolGauge.fill;
  GameObject& gift = Node("BarStageGift", toolBar.transform(), kCenter, {160, -6}, {70, 70});
  clear._BarStageGift = &gift;
  BuildGiftIcons(clear, gift.transform());
}

// A question mark until the gauge is full, then the icon of the prize.
void ClearScreenBuilder::BuildGiftIcons(ClearUI& clear, Transform& gift) {
  clear._IconQuestion = &ToolIcon("IconQuestion", gift, {0, 0}, 70, kMuted, "?");
  // Each row names the ClearUI field that receives the icon through a member pointer, so one loop
  // serves all prizes. A new prize needs its field and a row here.
  struct IconSpec {
    Ref<GameObject> ClearUI::*field;
    StageType type;
    engine::Color color;
  };
  const IconSpec icons[] = {{&ClearUI::_IconCotton, StageType::Cotton, Palette::Sky},
                            {&ClearUI::_IconLaser, StageType::Laser, Palette::Coral},
                            {&ClearUI::_IconCutter, StageType::Cutter, Palette::Mint},
                            {&ClearUI::_IconDrill, StageType::Drill, Palette::Steel},
                            {&ClearUI::_IconBugTweezers, StageType::BugTweezers, Palette::ButtonGreen},
                            {&ClearUI::_IconDisinfect, StageType::Disinfect, Palette::ButtonBlue},
                            {&ClearUI::_IconCoin, StageType::Coin, Palette::Gold}};
  for (const IconSpec& spec : icons) {
    GameObject& icon = ToolIcon(std::string("Icon") + std::string(ToString(spec.type)), gift, {0, 0}, 70, spec.color,
                                PlayCircle::ToolLabel(spec.type));
    // All prize icons share the question mark's place and size. They start hidden, which leaves
    // the question mark as the only one visible.
    icon.SetActive(false);
    clear.*spec.field = &icon;
  }
}

// The coins won, and the template every flying coin is copied from, at the
// reward's place.
void ClearScreenBuilder::BuildCoinReward(ClearUI& clear, Transform& board, Transform& coinLayer, Transform& landing) {
  GameObject& coinRow = Node("CoinRow", board, kBottom, {0, 70}, {300, 80});
  GameObject& coinIcon = Node("CoinIcon", coinRow.transform(), {0, 0.5f}, {40, 0}, {60, 60});
  AddImage(coinIcon, Palette::Gold, "coin").raycastTarget = false;
  clear._CoinText = &Label("CoinText", coinRow.transform(), kCenter, {30, 0}, {220, 80}, "+0", 54, Palette::Ink, true);
  // Has the same anchor and offset as the coin icon, so a copy starts on top of it, a little
  // smaller (44 against 60). The template itself stays inactive and only serves as the source; its
  // landing reference is set before any copy is made.
  GameObject& coinTemplate = Node("MoveCoin", coinRow.transform(), {0, 0.5f}, {40, 0}, {44, 44});
  AddImage(coinTemplate, Palette::Gold, "coin").raycastTarget = false;
  auto& tmpl = coinTemplate.AddComponent<MoveCoin>();
  tmpl._RectTransform = coinTemplate.GetComponent<engine::RectTransform>();
  tmpl._MoveEndPositionObject = &landing;
  coinTemplate.SetActive(false);
  clear._MoveCoin = &tmpl;
  clear._MoveCoinLayer = &coinLayer;
}

// x3 by a rewarded ad or the roulette (one of the two is offered), and collect.
void ClearScreenBuilder::BuildRewardChoice(ClearUI& clear, Transform& panel) {
  // This button and the roulette button occupy the same rectangle, so at most one should be active
  // at a time. Both start hidden.
  ButtonParts triple = MakeButton("ButtonGetRewordCoin", panel, kCenter, {0, -170}, {340, 100}, "", Palette::ButtonBlue,
                                  On(clear, [](ClearUI& c) { c.OnTriggerButtonGetRewordCoin(); }));
  AddAdBadge(*triple.root);
  triple.label->text = "x3";
  // The button carries two texts: "x3" is aligned left, and the amount has its own label, 220 wide
  // and centred at 50. That label spans -60 to 160 inside a button reaching from -170 to 170.
  triple.label->alignment = engine::TextAnchor::MiddleLeft;
  triple.label->GetComponent<engine::RectTransform>()->set_offsetMin({30, 0});
  clear._TextRewordCoin =
      &Label("TextRewordCoin", triple.root->transform(), kCenter, {50, 0}, {220, 80}, "+0", 40, Palette::White, true);
  clear._TextRewordCoin->outline = true;
  clear._ButtonGetRewordCoin = &triple.root->AddComponent<ButtonGetRewordCoin>();
  // Each of the three button components needs the canvas group of its own button, which MakeButton
  // returns with the root.
  clear._ButtonGetRewordCoin->_CanvasGroup = triple.group;
  triple.root->SetActive(false);

  ButtonParts roulette = MakeButton("ButtonRewordRoulette", panel, kCenter, {0, -170}, {340, 100}, "Spin x?",
                                    Palette::Coral, On(clear, [](ClearUI& c) { c.OnTriggerButtonRewordRoulette(); }));
  AddAdBadge(*roulette.root);
  clear._ButtonRewordRoulette = &roulette.root->AddComponent<ButtonRewordRoulette>();
  clear._ButtonRewordRoulette->_CanvasGroup = roulette.group;
  roulette.root->SetActive(false);

  // Sits clear of the shared place above: those buttons end at y = -220 and this one begins at
  // -252, so it can be shown together with either of them.
  ButtonParts take = MakeButton("ButtonContinue", panel, kCenter, {0, -290}, {260, 76}, "Collect", Palette::ButtonGreen,
                                On(clear, [](ClearUI& c) { c.OnTriggerButtonGetCoin(); }), 34);
  clear._ButtonContinue = &take.root->AddComponent<ButtonGetCoin>();
  clear._ButtonContinue->_CanvasGroup = take.group;
  take.root->SetActive(false);
}

// The label scales with the icon, at 0.3 of its size: 21 for an icon of 70. The image is no
// raycast target, so it does not catch clicks. The icon is returned active; hiding it is up to the
// caller.
GameObject& ClearScreenBuilder::ToolIcon(const std::string& name, Transform& parent, Vector2 position, float size,
                                         engine::Color color, const std::string& text, const std::string& sprite) {
  GameObject& go = Node(name, parent, kCenter, position, {size, size});
  AddImage(go, color, sprite).raycastTarget = false;
  AddText(Fill("Label", go.transform()), text, size * 0.3f, Palette::White, true).outline = true;
  return go;
}

}  // namespace Velmora
