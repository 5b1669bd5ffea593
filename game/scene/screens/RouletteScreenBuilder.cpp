#include "game/scene/screens/RouletteScreenBuilder.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonGetCoin.h"
#include "game/progression/ButtonGetRewordCoin.h"
#include "game/progression/RouletCircles.h"
#include "game/progression/RouletPanel.h"
#include "game/progression/RouletteResult.h"
#include "game/ui/KeepUpright.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using namespace UiKit;

RouletPanel& RouletteScreenBuilder::Build(Transform& screens) {
  GameObject& root = Fill("RouletPanel", screens);
  auto& panel = root.AddComponent<RouletPanel>();
  GameObject& area = Node("Roulet", root.transform(), kCenter, {0, -195}, {286, 286});
  area.AddComponent<Roulet>();
  GameObject& rim = Node("Rim", area.transform(), kCenter, {0, 0}, {278, 278});
  AddImage(rim, Palette::White, "circle").raycastTarget = false;
  BuildWheel(panel, area.transform());

  GameObject& pointer = Node("Pointer", area.transform(), kTop, {0, 6}, {36, 36});
  AddImage(pointer, Palette::Ink, "star").raycastTarget = false;
  GameObject& hub = Node("ButtonSpin", area.transform(), kCenter, {0, 0}, {84, 84});
  AddImage(hub, Palette::White, "circle").raycastTarget = false;
  AddText(Fill("Text", hub.transform()), "SPIN", 24, Palette::Ink, true);
  panel._ButtonSpin = &hub;

  BuildResultBadge(panel, area.transform());
  BuildButtons(panel, root.transform());
  root.SetActive(false);
  return panel;
}

void RouletteScreenBuilder::BuildWheel(RouletPanel& panel, Transform& area) {
  const float diameter = kWheelRadius * 2.0f;
  GameObject& wheelGo = Node("RouletCircles", area, kCenter, {0, 0}, {diameter, diameter});
  auto& wheel = wheelGo.AddComponent<RouletCircles>();
  wheel._RotateDuration = 5.0f;
  // Fast at first, then a long, gentle stop.
  wheel._RotateAnimationCurve = engine::EaseCurve({{0, 0, 0, 2.6f}, {0.55f, 0.93f, 0.45f, 0.45f}, {1, 1, 0, 0}});
  // The face: every degree belongs to a multiplier, and each landing range
  // lies well inside a sector of its own multiplier. The two sectors after
  // x5 carry x2 and x3 again so that the wheel reads as a full wheel.
  const struct {
    float from, to;
    engine::Color color;
    const char* text;
  } sectors[] = {{-10, 40, Palette::Coral, "x10"}, {40, 118, Palette::Sky, "x2"},  {118, 180, Palette::Mint, "x3"},
                 {180, 232, Palette::Sun, "x5"},   {232, 292, Palette::Sky, "x2"}, {292, 350, Palette::Mint, "x3"}};
  int index = 0;
  for (const auto& s : sectors) WheelSector(wheelGo.transform(), index++, s.from, s.to, s.color, s.text);
  panel._RouletCircles = &wheel;
}

// One sector of the wheel: the wedge the pointer (at the top) is over while
// the wheel's z rotation is between `from` and `to` degrees. Its multiplier
// rides on it at the wedge's middle and is kept upright as the wheel turns.
void RouletteScreenBuilder::WheelSector(Transform& wheel, int index, float from, float to, engine::Color color,
                                        const std::string& text) {
  GameObject& go = Fill("Sector" + std::to_string(index), wheel);
  auto& wedge = AddImage(go, color, "circle");
  wedge.raycastTarget = false;
  wedge.fillMethod = engine::ImageFillMethod::Radial360;
  wedge.fillOrigin = 2;  // top
  wedge.fillClockwise = true;
  wedge.fillAmount = (to - from) / 360.0f;
  // A wheel turned by r shows, under the top pointer, the wedge that lies r
  // degrees clockwise from its own top.
  go.transform().set_localEulerAngles({0, 0, -from});
  const float mid = (to - from) * 0.5f * engine::math::kDeg2Rad;
  GameObject& label = Node("Label", go.transform(), kCenter,
                           {std::sin(mid) * kWheelLabelRadius, std::cos(mid) * kWheelLabelRadius}, {60, 32});
  label.AddComponent<KeepUpright>();
  AddText(label, text, 25, Palette::White, true).outline = true;
}

// The multiplier the wheel stopped on, on a burst of light.
void RouletteScreenBuilder::BuildResultBadge(RouletPanel& panel, Transform& area) {
  GameObject& badge = Node("RouletteResult", area, kCenter, {0, 0}, {160, 160});
  auto& result = badge.AddComponent<RouletteResult>();
  GameObject& light = Node("ImageLight", badge.transform(), kCenter, {0, 0}, {250, 250});
  AddImage(light, WithAlpha(Palette::Sun, 0.55f), "star").raycastTarget = false;
  result._ImageLight = &light;
  GameObject& disc = Node("Disc", badge.transform(), kCenter, {0, 0}, {150, 150});
  AddImage(disc, Palette::Coral, "circle").raycastTarget = false;
  result._TextMulti = &AddText(Fill("TextMulti", disc.transform()), "x2", 56, Palette::White, true);
  result._TextMulti->outline = true;
  badge.SetActive(false);
  panel._RouletteResult = &result;
}

void RouletteScreenBuilder::BuildButtons(RouletPanel& panel, Transform& root) {
  ButtonParts stop = MakeButton("ButtonStop", root, kCenter, {0, -385}, {320, 72}, "STOP!", Palette::ButtonBlue,
                                On(panel, [](RouletPanel& p) { p.ButtonStopRouletteTrigger(); }), 40);
  AddAdBadge(*stop.root);
  panel._ButtonStop = &stop.root->AddComponent<ButtonRewordRoulette>();
  panel._ButtonStop->_CanvasGroup = stop.group;
  stop.root->SetActive(false);

  ButtonParts take =
      MakeButton("ButtonGetCoin", root, kCenter, {0, -446}, {250, 50}, "Collect", WithAlpha(Palette::Ink, 0.55f),
                 On(panel, [](RouletPanel& p) { p.ButtonGetCoinTrigger(); }), 26);
  take.label->alignment = engine::TextAnchor::MiddleLeft;
  take.label->GetComponent<engine::RectTransform>()->set_offsetMin({24, 0});
  panel._CoinText =
      &Label("CoinText", take.root->transform(), kCenter, {55, 0}, {120, 50}, "+0", 28, Palette::Sun, true);
  panel._ButtonGetCoin = &take.root->AddComponent<ButtonGetCoin>();
  panel._ButtonGetCoin->_CanvasGroup = take.group;
  take.root->SetActive(false);
}

}  // namespace Velmora
