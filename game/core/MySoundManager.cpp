#include "game/core/MySoundManager.h"

#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Velmora {

#define VELMORA_SOURCE(name) \
  engine::AudioSource* MySoundManager::name() const { return _##name.get(); }
VELMORA_SOURCE(Cut)
VELMORA_SOURCE(Drill)
VELMORA_SOURCE(Laser)
VELMORA_SOURCE(Earwax)
VELMORA_SOURCE(Coin)
VELMORA_SOURCE(Rock)
VELMORA_SOURCE(Gore)
VELMORA_SOURCE(EarwaxGold)
VELMORA_SOURCE(Hit)
VELMORA_SOURCE(Hose)
VELMORA_SOURCE(Scream)
VELMORA_SOURCE(Fizzy)
#undef VELMORA_SOURCE

void MySoundManager::Start() {
  if (gameObject().transform().parent() == nullptr) DontDestroyOnLoad();
  CollectSources();
  const bool muted = engine::PlayerPrefs::Current().GetInt(std::string(MuteKey), 0) == 1;
  for (auto& source : audioSources)
    if (auto* s = source.get()) s->set_mute(muted);
}

void MySoundManager::CollectSources() {
  audioSources.clear();
  for (engine::AudioSource* s : gameObject().GetComponentsInChildren<engine::AudioSource>(true))
    audioSources.emplace_back(s);
}

bool MySoundManager::Mute() const {
  engine::AudioSource* earwax = _Earwax.get();
  return earwax && earwax->mute();
}

void MySoundManager::SetMute(bool mute) {
  if (audioSources.empty()) CollectSources();
  for (auto& source : audioSources)
    if (auto* s = source.get()) s->set_mute(mute);
  engine::PlayerPrefs::Current().SetInt(std::string(MuteKey), mute ? 1 : 0);
}

void MySoundManager::PalyDrill() {
  engine::AudioSource* drill = _Drill.get();
  if (!drill) return;
  engine::tween::Kill(*drill);
  drill->Play();
  drill->set_volume(DrillVolume);
  engine::Ref<engine::AudioSource> ref(drill);
  engine::tween::To([ref] { return ref ? ref->volume() : 0.0f; },
                    [ref](float v) {
                      if (auto* s = ref.get()) s->set_volume(v);
                    },
                    0.0f, DrillFadeSeconds)
      .SetEase(engine::Ease::InQuart)
      .SetTarget(drill);
}

}  // namespace Velmora
