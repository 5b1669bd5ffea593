/*
 * Registers one-shot particle effects by name; the shared helper stores a factory, and each call
 * of that factory builds a fresh object that is destroyed after its set lifetime.
 */
#include "game/scene/EffectPrefabs.h"

#include "engine/render/ParticleEffect.h"
#include "engine/resources/Prefabs.h"
#include "engine/scene/GameObject.h"
#include "game/ui/Palette.h"

namespace Velmora {

namespace {

// A one-shot effect that plays as it is made and removes itself after.
void RegisterBurst(const char* name, engine::ParticleKind kind, int burst, float life,
                   std::vector<engine::Color> colors = {}) {
  // The lambda outlives this call, so it captures copies. For `name` only the pointer is copied,
  // so it must point to a string that lasts, such as the class constants.
  engine::Prefabs::Current().Register(name, [=](engine::Transform* parent) -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name, parent);
    auto& fx = root.AddComponent<engine::ParticleEffect>(kind);
    fx.looping = false;
    fx.playOnAwake = true;
    fx.burstCount = burst;
    // An empty list keeps the start colours the component chose for its kind.
    if (!colors.empty()) fx.startColors = colors;
    engine::Destroy(root, life);
    return root;
  });
}

}  // namespace

void EffectPrefabs::Register() {
  RegisterBurst(ConfettiBlastRainbow, engine::ParticleKind::Confetti, 40, 3.0f,
                {Palette::Coral, Palette::Sun, Palette::Mint, Palette::Sky, {0.75f, 0.6f, 0.95f, 1}});
  RegisterBurst(DustDirtyPoof, engine::ParticleKind::Dust, 16, 2.0f);
  RegisterBurst(CoinEffect, engine::ParticleKind::CoinBurst, 12, 2.5f);
  RegisterBurst(BuyFurniture, engine::ParticleKind::Confetti, 60, 3.0f, {Palette::Sun, Palette::Mint, Palette::Coral});
  RegisterBurst(ClinicRoomSkinKirakira, engine::ParticleKind::Shine, 24, 2.5f, {Palette::Sun, Palette::White});
}

}  // namespace Velmora
