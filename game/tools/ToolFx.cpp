/*
 * Gives the tools and their targets one way to reach the game master, the ear pick controller,
 * sounds, vibration and camera shakes. Lookups return null when a manager is not instantiated, and
 * the sound helpers then do nothing.
 */
#include "game/tools/ToolFx.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/MyCamera.h"
#include "game/core/MySoundManager.h"
#include "game/tools/Earpick.h"
#include "sdk/services/VibrationManager.h"

namespace Velmora::ToolFx {

GameMaster* Master() { return GameMaster::IsInstantiated() ? GameMaster::Instance() : nullptr; }

// Tries the cache, then the game master, then a scan of all objects, and stores what it finds. A
// caller that passes a fresh local Ref repeats the lookup each time.
Earpick* Controller(engine::Ref<Earpick>& cache) {
  if (Earpick* e = cache.get()) return e;
  if (GameMaster* gm = Master())
    if (Earpick* e = gm->EarPick()) {
      cache = e;
      return e;
    }
  for (const auto& go : engine::Engine::Current().objects()) {
    if (go->isPendingDestroy()) continue;
    if (auto* e = go->GetComponent<Earpick>()) {
      cache = e;
      return e;
    }
  }
  return nullptr;
}

// With no controller the step counts as unfinished, so contacts still work.
bool StepFinished(engine::Ref<Earpick>& cache) {
  Earpick* e = Controller(cache);
  return e != nullptr && e->getFlag;
}

namespace {
MySoundManager* Sounds() { return MySoundManager::IsInstantiated() ? MySoundManager::Instance() : nullptr; }
}  // namespace

void Play(Sound sound) {
  if (MySoundManager* m = Sounds())
    if (engine::AudioSource* s = (m->*sound)()) s->Play();
}

void Stop(Sound sound) {
  if (MySoundManager* m = Sounds())
    if (engine::AudioSource* s = (m->*sound)()) s->Stop();
}

void PalyDrill() {
  if (MySoundManager* m = Sounds()) m->PalyDrill();
}

void Vibrate(Tidekit::Vibration::VibrationType type) { Tidekit::Vibration::VibrationManager::Instance().Vibrate(type); }

void VibrateRepeated(Tidekit::Vibration::VibrationType type, int count, float interval) {
  Vibrate(type);
  // The first pulse is immediate, so the loop starts at 1: a count of 5 at 0.125 s pulses at 0,
  // 0.125, 0.25, 0.375 and 0.5 s.
  for (int i = 1; i < count; ++i)
    engine::tween::DelayedCall(interval * static_cast<float>(i), [type] { Vibrate(type); });
}

engine::Sequence CameraShake(Shake shake) {
  MyCamera* camera = nullptr;
  if (GameMaster* gm = Master()) camera = gm->MyCamera();
  if (camera != nullptr) {
    switch (shake) {
      case Shake::Short: return camera->GetShakeSequence();
      case Shake::Strong: return camera->GetShakeSequence2();
      case Shake::Tiny: return camera->GetShakeSequenceKatakuso();
    }
  }
  // Without a camera the caller still gets a sequence that takes time, so whatever it appends
  // after the shake, such as the wart's unlock, still waits.
  float seconds = 0.25f;
  switch (shake) {
    case Shake::Short: seconds = 0.25f; break;
    case Shake::Strong: seconds = 0.5f; break;
    case Shake::Tiny: seconds = 0.0625f; break;
  }
  auto seq = engine::Sequence::Create();
  seq.AppendInterval(seconds);
  return seq;
}

engine::Vector3 InsideUnitSphere() {
  engine::Random& r = engine::Engine::Current().random();
  // Draws points in the cube and rejects those outside the sphere; about half pass, so the loop
  // usually ends after a draw or two.
  for (;;) {
    engine::Vector3 p{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

float Range(float min, float max) { return engine::Engine::Current().random().Range(min, max); }

// Detaches the object from its parent but keeps its world pose. It still exists, so the caller has
// to shrink or hide it.
void LeaveStage(engine::GameObject& go) { go.transform().SetParent(nullptr, true); }

}  // namespace Velmora::ToolFx
