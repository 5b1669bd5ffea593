/*
 * Maps a room item to its scene object and brings it into view, either at once through ShowSkin or
 * with the pop-in sequence of AddSkin. Awake stores the scales that the pop-in grows back to, so
 * it must run before AddSkin first sets an object's scale to 0.
 */
#include "game/progression/ClinicRoomSkins.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/progression/RoomEffects.h"

namespace Velmora {

namespace {
constexpr float kBurstLifetime = 1.5f;
}

engine::GameObject* ClinicRoomSkins::Get(ClinicRoomSkin item) const {
  switch (item) {
    case ClinicRoomSkin::None: return nullptr;
    case ClinicRoomSkin::Chair: return _Chair.get();
    case ClinicRoomSkin::Clock: return _Clock.get();
    case ClinicRoomSkin::Curtain: return _Curtain.get();
    case ClinicRoomSkin::Desk: return _Desk.get();
    case ClinicRoomSkin::Locker: return _Locker.get();
    case ClinicRoomSkin::MedicalTrolley: return _MedicalTrolley.get();
    case ClinicRoomSkin::MovablePC: return _MovablePC.get();
    case ClinicRoomSkin::PC: return _PC.get();
    case ClinicRoomSkin::Trash: return _Trash.get();
  }
  return nullptr;
}

void ClinicRoomSkins::Awake() {
  for (ClinicRoomSkin item : kAllClinicRoomSkins)
    if (engine::GameObject* go = Get(item)) layoutScales_[item] = go->transform().localScale();
}

engine::Vector3 ClinicRoomSkins::LayoutScale(ClinicRoomSkin item) const {
  auto it = layoutScales_.find(item);
  // The stored scale wins over the live one, which is 0 or part-grown while a pop-in is under way.
  if (it != layoutScales_.end()) return it->second;
  engine::GameObject* go = Get(item);
  return go ? go->transform().localScale() : engine::Vector3(1);
}

void ClinicRoomSkins::ShowSkin(ClinicRoomSkin item) {
  if (engine::GameObject* go = Get(item)) go->SetActive(true);
}

engine::Sequence ClinicRoomSkins::AddSkin(ClinicRoomSkin item) {
  auto seq = engine::Sequence::Create();
  engine::GameObject* go = Get(item);
  if (!go) return seq;
  const engine::Vector3 scale = LayoutScale(item);
  engine::Transform& t = go->transform();
  // Scaling to 0 comes before activation so the item doesn't show at full size first; both happen
  // during this call, not when the sequence plays.
  t.set_localScale(engine::Vector3(0));
  go->SetActive(true);
  engine::Ref<engine::Transform> at(&t);
  seq.Append(engine::tween::DelayedCall(
      0.0f,
      [at] {
        // The object may be gone by the time the sequence reaches this callback, so the reference
        // is checked again.
        if (engine::Transform* tr = at.get())
          RoomEffects::Play(RoomEffects::BuyFurnitureTemplate(), tr->position(), kBurstLifetime);
      },
      engine::TimeMode::Scaled));
  seq.Append(engine::tween::Scale(t, scale, AddSkinDuration).SetEase(engine::Ease::InOutElastic));
  return seq;
}

}  // namespace Velmora
