// The dialog layer's prefab: every screen of TopDialogs built from the UI
// model, inactive, with its fields set.
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "sdk/consent/PreCPMDialogLayout.h"
#include "sdk/services/DialogLayer.h"
#include "sdk/services/DialogLinkLabel.h"
#include "sdk/services/NativeAlertDialog.h"
#include "sdk/services/RatingStars.h"

namespace Tidekit::UI {
namespace {

using namespace engine;

const Color kPanel{1, 1, 1, 1};
const Color kAccent{0.2f, 0.45f, 0.85f, 1};
const Color kTextColor{0.2f, 0.2f, 0.22f, 1};

// Created inactive or not, each object gets its size and place here; callers then add anchors and
// components to the returned transform. The default position puts it right on its anchor.
RectTransform& Child(const char* name, Transform& parent, Vector2 size, Vector2 position = {0, 0}) {
  auto& go = GameObject::Create(name, &parent);
  auto& rect = go.AddComponent<RectTransform>();
  rect.sizeDelta = size;
  rect.anchoredPosition = position;
  return rect;
}

Image& Panel(RectTransform& rect) {
  auto& img = rect.gameObject().AddComponent<Image>();
  img.sprite = "rounded";
  img.cornerRadius = 24;
  img.color = kPanel;
  return img;
}

// Labels take no taps, so one laid over a button, as in WideButton, doesn't keep them from the
// button.
Text& Label(RectTransform& rect, float fontSize, bool bold = false) {
  auto& text = rect.gameObject().AddComponent<Text>();
  text.fontSize = fontSize;
  text.bold = bold;
  text.color = kTextColor;
  text.raycastTarget = false;
  return text;
}

// The label pointer has to be set here: DialogLinkLabel builds no link areas without it. The link
// colour is taken from the layer at build time, so a later change of layer.linkColor doesn't reach
// labels already built. The text and links are left for a later SetText.
DialogLinkLabel& Description(RectTransform& rect, TopDialogs& layer) {
  auto& text = Label(rect, 26);
  text.alignment = TextAnchor::UpperLeft;
  // The links' tap areas sit on the label; the label itself takes no taps.
  auto& links = rect.gameObject().AddComponent<DialogLinkLabel>();
  links.label = &text;
  links.linkColor = layer.linkColor;
  return links;
}

/// A wide button at the bottom of a dialog, with its label.
Button& WideButton(Transform& parent, Ref<Text>& labelOut) {
  // Anchor and pivot are both at the bottom centre, so the button covers 40 to 40 + 84 = 124 units
  // above the parent's bottom edge. The descriptions start at 150 to stay clear of it.
  auto& rect = Child("Button", parent, {400, 84}, {0, 40});
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  auto& img = rect.gameObject().AddComponent<Image>();
  img.sprite = "rounded";
  img.cornerRadius = 42;
  img.color = kAccent;
  auto& button = rect.gameObject().AddComponent<Button>();
  auto& labelRect = Child("Label", rect.transform(), {0, 0});
  labelRect.Stretch();
  auto& label = Label(labelRect, 30, true);
  label.color = Color::White();
  labelOut = &label;
  return button;
}

// The anchors span the parent's width, so the size's x is a difference from that width: -64 leaves
// 32 on each side, or 416 in a panel 480 wide. With the pivot on the top edge, a negative y moves
// the element down.
RectTransform& TopAnchored(const char* name, Transform& parent, float y, float height) {
  auto& rect = Child(name, parent, {-64, height}, {0, y});
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  return rect;
}

void BuildBackground(GameObject& root, TopDialogs& layer) {
  auto& bg = Child("Background", root.transform(), {0, 0});
  bg.Stretch();
  bg.gameObject().AddComponent<Image>().color = Color(0, 0, 0, 0.6f);
  layer.background = &bg.gameObject();
  auto& button = bg.gameObject().AddComponent<Button>();
  // The button covers the whole screen, so a tap must not change its look.
  button.transition = ButtonTransition::None;
  layer.backgroundButton = &button;

  auto& indicator = Child("Indicator", bg.transform(), {96, 96});
  auto& ring = indicator.gameObject().AddComponent<Image>();
  ring.sprite = "ring";
  ring.ringThickness = 0.25f;
  ring.fillMethod = ImageFillMethod::Radial360;
  // Three quarters of the ring are drawn, which leaves a gap of 90 degrees.
  ring.fillAmount = 0.75f;
  // Taps on the ring go to the background button it lies on.
  ring.raycastTarget = false;
  indicator.gameObject().AddComponent<DialogIndicator>();
  layer.indicatior = &indicator.gameObject();
}

void BuildIconDialog(Transform& area, TopDialogs& layer) {
  auto& panel = Child("IconDialog", area, {480, TopDialogs::ConsentDialogHeight});
  Panel(panel);
  layer.iconDialog = &panel;
  auto& icon = TopAnchored("Icon", panel.transform(), -40, 140);
  // TopAnchored stretches across the parent, where a size of 140 would mean 480 + 140 = 620 wide.
  // Both anchors are therefore moved to the top centre, which makes the size absolute. The pivot
  // on the top edge is kept, so the icon covers 40 to 180 below the panel's top.
  icon.sizeDelta = {140, 140};
  icon.anchorMin = icon.anchorMax = {0.5f, 1};
  auto& iconImage = icon.gameObject().AddComponent<Image>();
  iconImage.sprite = "heart";
  iconImage.color = Color(0.93f, 0.45f, 0.5f, 1);
  iconImage.raycastTarget = false;
  // The description fills what lies between the icon and the button.
  auto& desc = Child("Description", panel.transform(), {0, 0});
  desc.anchorMin = {0, 0};
  desc.anchorMax = {1, 1};
  // The offsets are distances from the anchors, here the panel's corners. The bottom margin of 150
  // clears the button, which ends at 124, and the top margin of 200 clears the icon, which ends at
  // 180.
  desc.set_offsetMin({32, 150});
  desc.set_offsetMax({-32, -200});
  layer.iconDialogDescriptionLabel = &Description(desc, layer);
  layer.iconDialogButton = &WideButton(panel.transform(), layer.iconDialogButtonLabel);
  panel.gameObject().SetActive(false);
}

void BuildPreCmp(Transform& area, TopDialogs& layer) {
  auto& panel = Child("PreCMP", area, {480, 760});
  auto& panelImage = Panel(panel);
  layer.preCMP = &panel.gameObject();
  auto& desc = Child("Description", panel.transform(), {0, 0});
  desc.anchorMin = {0, 0};
  desc.anchorMax = {1, 1};
  desc.set_offsetMin({32, 150});
  // There is no icon here, so the text may start 40 below the top; at the built height of 760 it
  // gets 760 - 150 - 40 = 570.
  desc.set_offsetMax({-32, -40});
  auto& links = Description(desc, layer);
  layer.preCMPDescriptionLabel = &links;
  // The label goes to two places, the layer's field and the layout's text list, so it is first
  // taken into a local.
  Ref<Text> buttonLabel;
  auto& button = WideButton(panel.transform(), buttonLabel);
  layer.preCMPButton = &button;
  layer.preCMPButtonLabel = buttonLabel;

  auto& layout = panel.gameObject().AddComponent<Consent::PreCPMDialogLayout>();
  auto* buttonRect = button.gameObject().GetComponent<RectTransform>();
  using Setting = Consent::PreCPMDialogLayout::RectSetting;
  // Each layout names the same two rects, the panel and its button. The description isn't listed
  // because its anchors make it follow the panel. Its bottom margin of 150 must stay above the
  // button in both layouts: 40 + 96 = 136 here and 48 + 80 = 128 in the tablet one.
  layout.rects.push_back({Consent::PreCPMDialogLayout::MobileLayout,
                          {Setting{&panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 800}},
                           Setting{buttonRect, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 96}}}});
  layout.rects.push_back({Consent::PreCPMDialogLayout::TabletLayout,
                          {Setting{&panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 720}},
                           Setting{buttonRect, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 48}, {360, 80}}}});
  // The radii are recorded as built, 24 for the panel and 42 for the button, so any change to them
  // in this function has to come before these lines.
  layout.roundeds.push_back({&panelImage, panelImage.cornerRadius});
  if (auto* img = button.gameObject().GetComponent<Image>()) layout.roundeds.push_back({img, img->cornerRadius});
  layout.texts.push_back(buttonLabel);
  panel.gameObject().SetActive(false);
}

void BuildRate(Transform& area, TopDialogs& layer) {
  auto& panel = Child("Rate", area, {480, 300});
  Panel(panel);
  layer.rate = &panel.gameObject();
  auto& title = TopAnchored("Title", panel.transform(), -32, 80);
  layer.rateTitleLabel = &Label(title, 32, true);
  for (int i = 0; i < TopDialogs::MaxRateScore; ++i) {
    // The 2 is the middle index of five stars: x runs from -168 through 0 to 168, with gaps of 84
    // - 72 = 12. With another MaxRateScore the row would no longer be centred.
    auto& rect = Child("Star", panel.transform(), {72, 72}, {(static_cast<float>(i) - 2) * 84, -40});
    auto& img = rect.gameObject().AddComponent<Image>();
    img.sprite = "star";
    auto& star = rect.gameObject().AddComponent<RateStar>();
    star.index = i;
    star.image = &img;
    star.onColor = Color(1, 0.78f, 0.2f, 1);
    // Called last, once the star has its index, image and colour.
    star.SetDefault();
    // Stars are added from left to right, so a star's place in ratedStars equals its index.
    layer.ratedStars.emplace_back(&star);
  }
  panel.gameObject().SetActive(false);
}

}  // namespace

// The layer component is added before the builders run, since each one writes the objects it
// creates into the layer's fields. The background hangs directly on the root and so covers the
// whole screen, while the dialogs sit under the safe area. The root itself stays active; only its
// screens are switched off.
GameObject& TopDialogs::Build(Transform* parent) {
  auto& root = GameObject::Create("TopDialogs", parent);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = 32500;  // above the game and the dummy ads screen
  auto& layer = root.AddComponent<TopDialogs>();
  BuildBackground(root, layer);
  auto& area = Child("SafeArea", root.transform(), {0, 0});
  area.Stretch();
  area.gameObject().AddComponent<SafeArea>();
  BuildIconDialog(area.transform(), layer);
  BuildPreCmp(area.transform(), layer);
  BuildRate(area.transform(), layer);
  layer.nativeAlert = &NativeAlertDialog::Build(area.transform());
  // The indicator is a child of the background and disappears with it.
  layer.background->SetActive(false);
  return root;
}

void TopDialogs::RegisterPrefab() {
  // A repeated call changes nothing, and a prefab already registered under this name is kept.
  if (!Prefab::Has(PrefabName)) Prefab::Register(PrefabName, &TopDialogs::Build);
}

}  // namespace Tidekit::UI
