/*
 * Supplies the game's audio sources, fills in those the scene lacks, and applies one mute setting
 * to them all. InitValidly creates the missing sources, then Start collects everything below this
 * object, mutes it as saved and starts the music. PlayOnce takes a getter such as Tap and resolves
 * it on the live instance, which lets static code like the roulette ticks play sounds without
 * holding a source.
 */
#include "game/core/MySoundManager.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/app/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Velmora {

// Each use defines one getter that returns the raw pointer of the field with the same name and a
// leading underscore, null if that field is unset.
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
VELMORA_SOURCE(Tap)
VELMORA_SOURCE(Fanfare)
VELMORA_SOURCE(Confetti)
VELMORA_SOURCE(CoinCount)
VELMORA_SOURCE(CoinLand)
VELMORA_SOURCE(Purchase)
VELMORA_SOURCE(Reveal)
VELMORA_SOURCE(RouletteTick)
VELMORA_SOURCE(RouletteStop)
VELMORA_SOURCE(VipArrive)
VELMORA_SOURCE(Music)
#undef VELMORA_SOURCE

const std::vector<MySoundManager::OwnSource>& MySoundManager::OwnSources() {
  // The lengths are the clips' own (the desktop synthesises them so); the
  // music sits well under the effects.
  static const std::vector<OwnSource> sources = {
      {"Tap", 0.1f, 0.6f, false, &MySoundManager::_Tap},
      {"Fanfare", 1.2f, 0.7f, false, &MySoundManager::_Fanfare},
      {"Confetti", 0.7f, 0.6f, false, &MySoundManager::_Confetti},
      {"CoinCount", 1.0f, 0.5f, false, &MySoundManager::_CoinCount},
      {"CoinLand", 0.15f, 0.45f, false, &MySoundManager::_CoinLand},
      {"Purchase", 0.75f, 0.7f, false, &MySoundManager::_Purchase},
      {"Reveal", 0.95f, 0.7f, false, &MySoundManager::_Reveal},
      {"RouletteTick", 0.1f, 0.5f, false, &MySoundManager::_RouletteTick},
      {"RouletteStop", 0.7f, 0.7f, false, &MySoundManager::_RouletteStop},
      {"VipArrive", 1.1f, 0.7f, false, &MySoundManager::_VipArrive},
      {"Music", 16.0f, 0.22f, true, &MySoundManager::_Music},
  };
  return sources;
}

// The sources must exist before CollectSources runs, or the mute loop would miss them.
void MySoundManager::InitValidly() { MakeOwnSources(); }

void MySoundManager::MakeOwnSources() {
  for (const OwnSource& own : OwnSources()) {
    // A source already assigned wins, which also keeps a second call from creating duplicates.
    if ((this->*own.field).get()) continue;
    engine::GameObject& go = engine::GameObject::Create(std::string(own.clip), &transform());
    auto& source = go.AddComponent<engine::AudioSource>();
    source.clip = engine::AudioClip::Create(std::string(own.clip), own.length);
    source.playOnAwake = false;
    source.set_loop(own.loop);
    source.set_volume(own.volume);
    this->*own.field = &source;
  }
}

void MySoundManager::PlayOnce(Source source) {
  if (!IsInstantiated()) return;
  engine::AudioSource* s = (Instance()->*source)();
  if (s && s->clip && s->isActiveAndEnabled()) s->PlayOneShot(s->clip);
}

// The returned function is meant to be called on each update of the spin and compares the wheel's
// peg with that of the call before. A step across several pegs gives one tick.
std::function<void()> MySoundManager::RouletteTicks(engine::Transform& wheel) {
  struct Ticks {
    int peg = std::numeric_limits<int>::min();
    double last = -1e9;
  };
  // Held by shared pointer so that copies of the returned function go on counting from the same
  // state.
  auto ticks = std::make_shared<Ticks>();
  return engine::WeakCall(&wheel, [ticks](engine::Transform& t) {
    float z = std::fmod(t.localEulerAngles().z, 360.0f);
    // Brings the angle into 0 to 360, so -10 becomes 350 and falls in peg 11. Without this, -10
    // and 10 would both truncate to peg 0 and the crossing between them would go unheard.
    if (z < 0) z += 360.0f;
    const int peg = static_cast<int>(z / RoulettePegDegrees);
    // The first call only records where the wheel stands, so starting the spin makes no tick.
    if (ticks->peg == std::numeric_limits<int>::min() || peg == ticks->peg) {
      ticks->peg = peg;
      return;
    }
    // Stored before the gap check, so a peg passed too soon after the last tick is dropped rather
    // than sounded late.
    ticks->peg = peg;
    // Unscaled time keeps the gap independent of the game's time scale.
    const double now = engine::Time::unscaledTime();
    if (now - ticks->last < RouletteTickGap) return;
    ticks->last = now;
    PlayOnce(&MySoundManager::RouletteTick);
  });
}

void MySoundManager::Start() {
  if (gameObject().transform().parent() == nullptr) DontDestroyOnLoad();
  CollectSources();
  const bool muted = engine::PlayerPrefs::Current().GetInt(std::string(MuteKey), 0) == 1;
  for (auto& source : audioSources)
    if (auto* s = source.get()) s->set_mute(muted);
  // Muted, the music still runs (silently), so unmuting brings it back.
  if (engine::AudioSource* music = _Music.get(); music && !music->isPlaying()) music->Play();
}

void MySoundManager::CollectSources() {
  audioSources.clear();
  for (engine::AudioSource* s : gameObject().GetComponentsInChildren<engine::AudioSource>(true))
    audioSources.emplace_back(s);
}

bool MySoundManager::Mute() const {
  // Earwax stands for all sources, since Start and SetMute give each collected one the same state;
  // with no Earwax the answer is false.
  engine::AudioSource* earwax = _Earwax.get();
  return earwax && earwax->mute();
}

void MySoundManager::SetMute(bool mute) {
  // Covers a call made before Start has filled the list.
  if (audioSources.empty()) CollectSources();
  for (auto& source : audioSources)
    if (auto* s = source.get()) s->set_mute(mute);
  engine::PlayerPrefs::Current().SetInt(std::string(MuteKey), mute ? 1 : 0);
}

void MySoundManager::PalyDrill() {
  engine::AudioSource* drill = _Drill.get();
  if (!drill) return;
  // An earlier fade must end first, or it would go on pulling down the volume of the new strike.
  engine::tween::Kill(*drill);
  drill->Play();
  drill->set_volume(DrillVolume);
  // The quartic ease-in holds the sound up and drops it late: halfway through, only 0.5^4 = 0.0625
  // of the fade is done, so the volume is still about 0.094.
  engine::tween::To(engine::WeakCall(drill, &engine::AudioSource::volume),
                    engine::WeakCall(drill, &engine::AudioSource::set_volume), 0.0f, DrillFadeSeconds)
      .SetEase(engine::Ease::InQuart)
      .SetTarget(drill);
}

}  // namespace Velmora
