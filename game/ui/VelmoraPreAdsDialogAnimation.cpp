/*
 * Builds the pre-ads dialog with a cotton swab in it and slides the swab to its rest each time the
 * dialog is shown. Build takes the SDK's dialog, hides the parts the swab replaces and links the
 * animation and the dialog to each other. OnShown then puts the swab left of rest_ and starts a
 * routine that moves it frame by frame. The slide changes the same position that rest_ is read
 * from, so rest_ must be taken before the first slide.
 */
#include "game/ui/VelmoraPreAdsDialogAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/ui/PreAdsDialog.h"

namespace Velmora {
namespace {

using engine::Routine;
using engine::Wait;

// Places the swab at `p` in the dialog's plane (depth 0).
void PlaceSwab(engine::RectTransform& swab, engine::Vector2 p) {
  swab.anchoredPosition = p;
  // Read after the anchored position is set, so that x and y keep the new place and just z is
  // cleared.
  auto local = swab.transform().localPosition();
  local.z = 0;
  swab.transform().set_localPosition(local);
}

// The slide runs on game time, as the rest of the game's screens do.
Routine SwabSlide(engine::Ref<engine::RectTransform> swab, engine::Vector2 rest) {
  using Anim = VelmoraPreAdsDialogAnimation;
  const engine::Vector2 from = rest - engine::Vector2(Anim::SlideDistance, 0);
  const double t0 = engine::Time::time();
  while (true) {
    // Looked up anew each frame: the swab may be destroyed between two yields, and the slide then
    // ends.
    auto* r = swab.get();
    if (r == nullptr) co_return;
    const float t = static_cast<float>((engine::Time::time() - t0) / Anim::SlideSeconds);
    if (t >= 1) break;
    PlaceSwab(*r, from + (rest - from) * Anim::SlideFraction(t));
    co_yield Wait::NextFrame();
  }
  if (auto* r = swab.get()) PlaceSwab(*r, rest);  // exactly at rest
}

engine::RectTransform& SwabPart(const char* name, engine::Transform& parent, engine::Vector2 position,
                                engine::Vector2 size, engine::Color color, const char* sprite, float corner) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  auto& image = rt.gameObject().AddComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  image.cornerRadius = corner;
  image.raycastTarget = false;
  return rt;
}

}  // namespace

void VelmoraPreAdsDialogAnimation::Awake() {
  PreAdsDialogAnimation::Awake();
  if (auto* s = swab.get()) rest_ = s->anchoredPosition;
}

// An ease-out: at t = 0.5, u is 0.5 and the result 1 - 0.125 = 0.875, so the swab is 12.5 units
// short of rest after 0.35 s.
float VelmoraPreAdsDialogAnimation::SlideFraction(float t) {
  const float u = 1 - std::clamp(t, 0.0f, 1.0f);
  return 1 - u * u * u;
}

void VelmoraPreAdsDialogAnimation::OnShown(Tidekit::Ads::AdType, float) {
  gameObject().SetActive(true);
  if (auto* s = swab.get()) {
    PlaceSwab(*s, rest_ - engine::Vector2(SlideDistance, 0));
    StartRoutine(SwabSlide(swab, rest_));
  }
}

void VelmoraPreAdsDialogAnimation::RegisterPrefab() {
  // The check lets the game call this more than once without a second registration.
  if (!engine::Prefab::Has(PrefabName)) engine::Prefab::Register(PrefabName, &VelmoraPreAdsDialogAnimation::Build);
}

engine::GameObject& VelmoraPreAdsDialogAnimation::Build(engine::Transform* parent) {
  using namespace engine;
  GameObject& root = Tidekit::Ads::UI::PreAdsDialog::BuildWithoutAnimation(parent);
  root.set_name(PrefabName);
  auto* dialog = root.GetComponent<Tidekit::Ads::UI::PreAdsDialog>();
  // The drop and the gauge make way for the swab.
  GameObject* card = nullptr;
  root.VisitTree(true, [&](const GameObject& go) {
    if (go.name() == "Icon" || go.name() == "GaugeTrack") const_cast<GameObject&>(go).SetActive(false);
    if (go.name() == "Card") card = const_cast<GameObject*>(&go);
  });

  // A cotton swab lying across the card: a white stick with a cotton bud
  // at each end, under the labels.
  auto& swabRect = RectTransform::Create("Swab", &card->transform());
  swabRect.anchorMin = swabRect.anchorMax = {0.5f, 0};
  swabRect.anchoredPosition = {0, 70};
  swabRect.sizeDelta = {300, 40};
  // The stick ends at ±118 and the buds begin at ±100, so each bud overlaps 18 units of it and no
  // gap shows.
  SwabPart("Stick", swabRect.transform(), {0, 0}, {236, 10}, Color(0.93f, 0.95f, 0.98f, 1), "rounded", 5);
  SwabPart("BudLeft", swabRect.transform(), {-126, 0}, {52, 34}, Color(1, 1, 1, 1), "circle", 17);
  SwabPart("BudRight", swabRect.transform(), {126, 0}, {52, 34}, Color(1, 1, 1, 1), "circle", 17);

  auto& animation = root.AddComponent<VelmoraPreAdsDialogAnimation>();
  animation.swab = &swabRect;
  // Set here as well as in Awake, since swab is assigned after the component was added.
  animation.rest_ = swabRect.anchoredPosition;
  animation.mainLabel = dialog->titleLabel;
  animation.subLabel = dialog->messageLabel;
  dialog->animation = &animation;
  return root;
}

}  // namespace Velmora
