/*
 * Builds the loading screen as a shade with a ring and a caption, hands the ring to LoadingUI as
 * its indicator, and leaves the screen hidden until it is activated.
 */
#include "game/scene/screens/LoadingScreenBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using namespace UiKit;

LoadingUI& LoadingScreenBuilder::Build(engine::Transform& screens) {
  engine::GameObject& root = FullScreenPanel("LoadingUI", screens, 0.55f);
  auto& loading = root.AddComponent<LoadingUI>();
  engine::GameObject& spinner = Node("Indicator", root.transform(), kCenter, {0, 40}, {110, 110});
  auto& ring = AddImage(spinner, Palette::Mint, "ring");
  ring.ringThickness = 0.22f;
  ring.fillMethod = engine::ImageFillMethod::Radial360;
  // Three quarters of the circle are drawn; the missing quarter is what makes the turning visible,
  // since a full ring would look the same at every angle.
  ring.fillAmount = 0.75f;
  loading.Indicator = &spinner;
  Label("Text", root.transform(), kCenter, {0, -60}, {400, 50}, "Loading...", 32, Palette::White, true);
  root.SetActive(false);
  return loading;
}

}  // namespace Velmora
