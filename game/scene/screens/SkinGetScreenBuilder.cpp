/*
 * Builds a reveal screen that can be shown in two modes, one where the item costs an ad and one
 * where it is a gift. Each mode has its own hint object, listed in the SkinGetUI component, and
 * the three buttons send their taps to that same component. The screen is returned inactive.
 */
#include "game/scene/screens/SkinGetScreenBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/progression/ButtonFreeGet.h"
#include "game/progression/ButtonGetIt.h"
#include "game/progression/ButtonLoseIt.h"
#include "game/progression/SkinGetUI.h"
#include "game/scene/screens/RevealButton.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using namespace UiKit;

SkinGetUI& SkinGetScreenBuilder::Build(Transform& screens) {
  GameObject& skinRoot = Fill("SkinGetUI", screens);
  auto& skinGet = skinRoot.AddComponent<SkinGetUI>();
  Label("Title", skinRoot.transform(), kTop, {0, -150}, {500, 70}, "New for your clinic!", 44, Palette::Sun, true)
      .outline = true;
  BuildModeHints(skinGet, skinRoot.transform());
  BuildChoice(skinGet, skinRoot.transform());
  skinRoot.SetActive(false);
  return skinGet;
}

// Both hints have the same position, so just one mode root may be active at a time. RewordMode is
// left on and FreeMode is switched off, which makes the ad hint the starting state.
void SkinGetScreenBuilder::BuildModeHints(SkinGetUI& skinGet, Transform& root) {
  GameObject& reword = Fill("RewordMode", root);
  Label("Hint", reword.transform(), kTop, {0, -212}, {500, 44}, "Watch an ad to get it", 28, Palette::White);
  GameObject& free = Fill("FreeMode", root);
  Label("Hint", free.transform(), kTop, {0, -212}, {500, 44}, "A gift for you!", 28, Palette::White);
  free.SetActive(false);
  skinGet._RewordModeObjects.emplace_back(&reword);
  skinGet._FreeModeObjects.emplace_back(&free);
}

// ButtonGetIt and ButtonFreeGet are given the same position and size, so they are alternatives and
// would overlap if shown together. The mode lists hold the hints alone; the buttons are reached
// through their own fields.
void SkinGetScreenBuilder::BuildChoice(SkinGetUI& skinGet, Transform& root) {
  skinGet._ButtonGetIt =
      &RevealButton<ButtonGetIt>("ButtonGetIt", root, {0, 200}, {320, 96}, "Get it!", Palette::ButtonBlue,
                                 On(skinGet, [](SkinGetUI& s) { s.OnTriggerGetIt(); }), true);
  skinGet._ButtonLoseIt =
      &RevealButton<ButtonLoseIt>("ButtonLoseIt", root, {0, 95}, {220, 56}, "No thanks", WithAlpha(Palette::Ink, 0.55f),
                                  On(skinGet, [](SkinGetUI& s) { s.OnTriggerLoseIt(); }), false, 26);
  skinGet._ButtonFreeGet =
      &RevealButton<ButtonFreeGet>("ButtonFreeGet", root, {0, 200}, {320, 96}, "Take it!", Palette::ButtonGreen,
                                   On(skinGet, [](SkinGetUI& s) { s.OnTriggerFreeGetIt(); }), false);
}

}  // namespace Velmora
