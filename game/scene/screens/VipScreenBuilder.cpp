/*
 * Builds the VIP offer as a hidden screen: a banner and two buttons under a root that carries
 * VipCustomerUI. The banner is fixed decoration and nothing of it is stored, so BuildBanner does
 * not receive the component. The two buttons call back into the component and are stored in its
 * fields.
 */
#include "game/scene/screens/VipScreenBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/ButonRewordVipCustomer.h"
#include "game/progression/ButtonSkipVipCustomer.h"
#include "game/progression/VipCustomerUI.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using namespace UiKit;

VipCustomerUI& VipScreenBuilder::Build(Transform& screens) {
  GameObject& root = Fill("VipCustomerUI", screens);
  auto& vip = root.AddComponent<VipCustomerUI>();
  BuildBanner(root.transform());
  BuildChoice(vip, root.transform());
  root.SetActive(false);
  return vip;
}

void VipScreenBuilder::BuildBanner(Transform& root) {
  GameObject& banner = Node("Banner", root, kTop, {0, -170}, {460, 160});
  AddImage(banner, WithAlpha(Palette::Ink, 0.75f), "rounded", 32).raycastTarget = false;
  GameObject& crown = Node("Crown", banner.transform(), kTop, {0, 0}, {70, 70});
  AddImage(crown, Palette::Gold, "star").raycastTarget = false;
  Label("Title", banner.transform(), kCenter, {0, 10}, {440, 60}, "VIP customer!", 46, Palette::Gold, true).outline =
      true;
  Label("Text", banner.transform(), kCenter, {0, -40}, {440, 40}, "Pays 500 coins", 30, Palette::White, true);
}

void VipScreenBuilder::BuildChoice(VipCustomerUI& vip, Transform& root) {
  ButtonParts reward = MakeButton("ButonRewordVipCustomer", root, kBottom, {0, 250}, {340, 104}, "Serve VIP",
                                  engine::Color{0.95f, 0.58f, 0.16f, 1},
                                  On(vip, [](VipCustomerUI& v) { v.OnTriggerButtonReword(); }), 40);
  AddAdBadge(*reward.root);
  vip._ButonRewordVipCustomer = &reward.root->AddComponent<ButonRewordVipCustomer>();
  // The canvas group is the one that came with the button from MakeButton; without this link the
  // component would have no group to work on.
  vip._ButonRewordVipCustomer->_CanvasGroup = reward.group;
  // Both buttons are switched off in addition to the root, so activating the screen shows the
  // banner alone until each button is activated too.
  reward.root->SetActive(false);
  ButtonParts skip =
      MakeButton("ButtonSkipVipCustomer", root, kBottom, {0, 140}, {220, 56}, "No thanks",
                 WithAlpha(Palette::Ink, 0.55f), On(vip, [](VipCustomerUI& v) { v.OnTriggerButtonSkip(); }), 26);
  vip._ButtonSkipVipCustomer = &skip.root->AddComponent<ButtonSkipVipCustomer>();
  vip._ButtonSkipVipCustomer->_CanvasGroup = skip.group;
  skip.root->SetActive(false);
}

}  // namespace Velmora
