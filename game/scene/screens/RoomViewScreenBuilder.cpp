/*
 * Builds two pieces of clinic-room UI: a full-screen object with an enter panel and a main panel,
 * and a standalone item upgrade button. Each builder creates the objects, adds the component that
 * drives them, stores the children's addresses in that component's fields and binds taps to its
 * methods. The three upgrade buttons also get the floor they act on, taken from the room view
 * passed in. Both results are returned inactive, so the caller must activate them before they can
 * be seen.
 */
#include "game/scene/screens/RoomViewScreenBuilder.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonUpgradeClinicRoomSkinFloor.h"
#include "game/progression/ClinicRoomSkinFloorBase.h"
#include "game/progression/ClinicRoomSkinFloorUI.h"
#include "game/progression/RoomItemUpgradeUI.h"
#include "game/scene/RoomBuilderParts.h"
#include "game/scene/screens/RoomScreenKit.h"
#include "game/ui/Palette.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
namespace Kit = RoomScreenKit;

// The station, furniture and decor pointers in `view` must be set before this call, because
// BuildMainPanel dereferences all three.
ClinicRoomSkinFloorUI& RoomViewScreenBuilder::Build(Transform& safe, const RoomBuilderParts::RoomView& view) {
  engine::RectTransform& root = Kit::Fill("ClinicRoomSkinFloorUI", safe);
  auto& screen = root.gameObject().AddComponent<ClinicRoomSkinFloorUI>();
  // The order of these two calls is also the order of `_Hands`: the enter panel's hand goes in
  // before the main panel's.
  BuildEnterPanel(screen, root.transform());
  BuildMainPanel(screen, root.transform(), view);
  // PanelEnter keeps its own active flag and PanelMain has its flag off, so activating the root
  // shows the enter panel alone.
  root.gameObject().SetActive(false);
  return screen;
}

// Before the room view: the "ROOM" button at the left edge.
void RoomViewScreenBuilder::BuildEnterPanel(ClinicRoomSkinFloorUI& screen, Transform& root) {
  engine::RectTransform& enter = Kit::Fill("PanelEnter", root);
  Kit::EdgeButton show =
      Kit::MakeEdgeButton("ButtonShow", enter.transform(), {0, 0.36f}, {80, 0}, {128, 128}, Palette::ButtonGreen);
  // Icon, roof and label hang under the button's `face`, while the tap and the object stored in
  // the screen belong to its `rect`.
  Transform& showFace = show.face->transform();
  Kit::Box("Icon", showFace, {0.5f, 0.5f}, {0, 14}, {56, 48}, Palette::White, "rounded");
  Kit::Box("Roof", showFace, {0.5f, 0.5f}, {0, 44}, {70, 20}, Palette::Coral, "rounded");
  Kit::Label("Text", showFace, "ROOM", 24, {0, -38}, {124, 30});
  Kit::Tappable(*show.rect, Kit::Call(screen, &ClinicRoomSkinFloorUI::ButtonShowTrriger));
  screen._ButtonShow = &show.rect->gameObject();
  screen._PanelEnter = &enter.gameObject();
  screen._Hands.emplace_back(&Kit::Hand(showFace, {1, 1}, {-8, -8}));
}

// In the room view: "BACK" and the three floors' upgrade buttons.
void RoomViewScreenBuilder::BuildMainPanel(ClinicRoomSkinFloorUI& screen, Transform& root,
                                           const RoomBuilderParts::RoomView& view) {
  engine::RectTransform& main = Kit::Fill("PanelMain", root);
  Kit::EdgeButton back =
      Kit::MakeEdgeButton("ButtonBack", main.transform(), {1, 0.84f}, {-80, 0}, {128, 72}, Palette::Coral);
  Kit::Label("Text", back.face->transform(), "BACK", 28, {0, 0}, {124, 40});
  Kit::Tappable(*back.rect, Kit::Call(screen, &ClinicRoomSkinFloorUI::ButtonBackTrriger));
  screen._ButtonBack = &back.rect->gameObject();
  engine::Image& strip = Kit::Box("Strip", main.transform(), {0.5f, 0}, {0, 140}, {528, 244}, Kit::kPanel);
  strip.cornerRadius = 28;
  // The buttons are 174 apart and 164 wide, which leaves a gap of 10. Together they span 2 * 174 +
  // 164 = 512 of the strip's 528, so a wider button or step soon runs over the strip.
  UpgradeButton(main.transform(), -174, ClinicRoomSkinType::Station, *view.station);
  UpgradeButton(main.transform(), 0, ClinicRoomSkinType::Furniture, *view.furniture);
  UpgradeButton(main.transform(), 174, ClinicRoomSkinType::Dector, *view.decor);
  // Over the station button's top-right corner, clear of its "STATION" label.
  screen._Hands.emplace_back(&Kit::Hand(main.transform(), {0.5f, 0}, {-88, 268}));
  screen._PanelMain = &main.gameObject();
  main.gameObject().SetActive(false);
}

// Makes the button that upgrades `floor`, with `type` giving its object name and its type field.
// It takes the address of `floor`, so pass the room's own floor object and not a temporary copy.
// The button reaches its floor through this field and not through the screen.
ButtonUpgradeClinicRoomSkinFloor& RoomViewScreenBuilder::UpgradeButton(Transform& parent, float x,
                                                                       ClinicRoomSkinType type,
                                                                       ClinicRoomSkinFloorBase& floor) {
  engine::RectTransform& rect =
      Kit::Element(std::string("ButtonUpgrade") + std::string(ToString(type)), parent, {0.5f, 0}, {x, 140}, {164, 220});
  auto& button = rect.gameObject().AddComponent<ButtonUpgradeClinicRoomSkinFloor>();
  button._ClinicRoomSkinType = type;
  button._ClinicRoomSkinFloorBase = &floor;
  Transform& t = rect.transform();
  // The two backgrounds share one rectangle and stand for two states of the button, so they are
  // meant to be swapped, not shown together.
  engine::Image& off = Kit::Box("ImageOff", t, {0.5f, 0.5f}, {0, 0}, {164, 220}, Kit::kDim);
  engine::Image& on = Kit::Box("ImageOn", t, {0.5f, 0.5f}, {0, 0}, {164, 220}, Palette::ButtonGreen);
  off.cornerRadius = on.cornerRadius = 22;
  button._ImageOff = &off.gameObject();
  button._ImageOn = &on.gameObject();
  button._TextType = &Kit::Label("TextType", t, "", 22, {0, 84}, {160, 30});
  button._TextLevel = &Kit::Label("TextLevel", t, "Lv1", 40, {0, 36}, {160, 50});

  // The price, the ad badge and the MAX plate all sit at {0, -50}, so at most one of them can be
  // active without overlap.
  engine::Image& money = Kit::Box("MoneyParent", t, {0.5f, 0.5f}, {0, -50}, {144, 64}, Palette::White);
  button._TextMoneyCost = &Kit::CoinPrice(money.transform(), "TextMoneyCost", {0, 0});
  button._MoneyParent = &money.gameObject();
  button._RewordParent = &Kit::AdBadge(t, "RewordParent", {0, -50});
  engine::Image& max = Kit::Box("LevelMaxParent", t, {0.5f, 0.5f}, {0, -50}, {144, 64}, Palette::Sun);
  Kit::Label("Text", max.transform(), "MAX", 32, {0, 0}, {140, 50}, Palette::Ink);
  button._LevelMaxParent = &max.gameObject();
  // Runs after the assignments above because it reads `_RewordParent` back from the button.
  // Afterwards ImageOn and the two labels are what remains active, with no price, badge or MAX
  // plate until one is switched on.
  for (GameObject* face : {&money.gameObject(), button._RewordParent.get(), &max.gameObject(), &off.gameObject()})
    face->SetActive(false);
  Kit::Tappable(rect, Kit::Call(button, &ButtonUpgradeClinicRoomSkinFloor::OnTrigger));
  return button;
}

// Uses the same anchor and offset as ButtonShow in BuildEnterPanel, so the two would cover each
// other if both were shown.
RoomItemUpgradeUI& RoomViewScreenBuilder::BuildRoomItemButton(Transform& safe) {
  engine::RectTransform& rect = Kit::Element("RoomItemUpgradeUI", safe, {0, 0.36f}, {80, 0}, {148, 148});
  auto& ui = rect.gameObject().AddComponent<RoomItemUpgradeUI>();
  Transform& t = rect.transform();
  Kit::Box("Background", t, {0.5f, 0.5f}, {0, 0}, {148, 148}, Palette::Mint).cornerRadius = 24;
  Kit::Label("Title", t, "NEW ITEM", 20, {0, 50}, {144, 28});
  Kit::Box("Icon", t, {0.5f, 0.5f}, {0, 8}, {50, 40}, Palette::White, "rounded");
  // The coin price and the ad badge share this place. The badge is switched off below, so the
  // button starts out showing the price.
  engine::Image& money = Kit::Box("MoneyParent", t, {0.5f, 0.5f}, {0, -42}, {136, 50}, Palette::White);
  ui._TextCoin = &Kit::CoinPrice(money.transform(), "TextCoin", {0, 0});
  ui._MoneyParent = &money.gameObject();
  ui._RewordParent = &Kit::AdBadge(t, "RewordParent", {0, -42});
  // The shade is as large as the whole button, and it starts inactive.
  engine::Image& off = Kit::Box("ImageOff", t, {0.5f, 0.5f}, {0, 0}, {148, 148}, Palette::Shade);
  ui._ImageOff = &off.gameObject();
  ui._Hand = &Kit::Hand(t, {1, 1}, {-10, -10});
  ui._RewordParent->SetActive(false);
  off.gameObject().SetActive(false);
  Kit::Tappable(rect, Kit::Call(ui, &RoomItemUpgradeUI::OnTrigger));
  rect.gameObject().SetActive(false);
  return ui;
}

}  // namespace Velmora
