/*
 * Picks a template name, from the scene's template manager or a fixed fallback, and spawns a
 * short-lived copy of that template. Callers take a name from one of the getters and hand it to
 * Play, which keeps no state between calls.
 */
#include "game/progression/RoomEffects.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "game/core/EffectTemplateNames.h"
#include "game/core/MyTemplateManager.h"

namespace Velmora::RoomEffects {

namespace {
// An empty name counts as not set, so a manager with a blank field gets the same fallback as no
// manager at all.
std::string OrDefault(const std::string& name, const char* fallback) { return name.empty() ? fallback : name; }
}  // namespace

std::string BuyFurnitureTemplate() {
  MyTemplateManager* templates = MyTemplateManager::Instance();
  return OrDefault(templates ? templates->BuyFurnitureTemplate : std::string(), EffectTemplateNames::BuyFurniture);
}

std::string ClinicRoomSkinKirakiraTemplate() {
  MyTemplateManager* templates = MyTemplateManager::Instance();
  return OrDefault(templates ? templates->ClinicRoomSkinKirakiraTemplate : std::string(),
                   EffectTemplateNames::ClinicRoomSkinKirakira);
}

void Play(const std::string& templateName, const engine::Vector3& position, float lifetimeSeconds) {
  engine::GameObject* effect =
      MyTemplateManager::Create(templateName, position, engine::Quaternion(1, 0, 0, 0), nullptr);
  if (!effect) return;
  for (engine::ParticleEffect* particles : effect->GetComponentsInChildren<engine::ParticleEffect>())
    particles->Play(false);
  // The delay decides the removal, not the end of the particles, so too short a lifetime cuts the
  // effect off.
  engine::Destroy(effect, lifetimeSeconds);
}

}  // namespace Velmora::RoomEffects
