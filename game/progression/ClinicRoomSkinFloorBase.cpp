/*
 * Keeps a track's decorations in a list and turns a level into what is shown and what the next
 * upgrade costs. SetupSkins has to run first: until then the list is empty, so SetVisibleSkin
 * shows nothing and SkinForLevel returns null.
 */
#include "game/progression/ClinicRoomSkinFloorBase.h"

#include "engine/scene/GameObject.h"
#include "game/progression/ClinicRoomSkinObject.h"

namespace Velmora {

int ClinicRoomSkinFloorBase::MoneyCostAt(int level) const {
  const std::vector<int>& costs = MoneyCost();
  if (level < 0 || level >= static_cast<int>(costs.size())) return 0;
  return costs[static_cast<size_t>(level)];
}

void ClinicRoomSkinFloorBase::SetupSkins() {
  // Once per scene: after the first set-up some decorations are active, and
  // they must stay in the list.
  if (skinsBuilt_) return;
  skinsBuilt_ = true;
  _Skins.clear();
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& go = child->gameObject();
    if (go.activeSelf()) continue;
    auto* skin = go.GetComponent<ClinicRoomSkinObject>();
    if (!skin) skin = &go.AddComponent<ClinicRoomSkinObject>();
    skin->RememberLayoutScale();
    _Skins.emplace_back(skin);
  }
}

void ClinicRoomSkinFloorBase::SetVisibleSkin(int level) {
  for (auto& skin : _Skins)
    if (ClinicRoomSkinObject* s = skin.get()) s->gameObject().SetActive(false);
  // Level 3 gives i <= 1, so decorations 0 and 1 show; level 1 shows none, and a level past the
  // end of the list shows them all.
  for (int i = 0; i <= level - 2 && i < SkinCount(); ++i)
    if (ClinicRoomSkinObject* s = _Skins[static_cast<size_t>(i)].get()) s->gameObject().SetActive(true);
}

ClinicRoomSkinObject* ClinicRoomSkinFloorBase::SkinForLevel(int level) const {
  const int index = level - 2;
  if (index < 0 || index >= SkinCount()) return nullptr;
  return _Skins[static_cast<size_t>(index)].get();
}

}  // namespace Velmora
