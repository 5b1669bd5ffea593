#pragma once
// ToolFx: what the tools and targets reach in the rest of the game — the tool
// controller, the game master, the sound manager, the vibrator and the
// camera's shakes — each tolerant of a scene that lacks it (tests build only
// what they need).
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "sdk/services/Vibrator.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace Velmora {

class Earpick;
class GameMaster;
class MySoundManager;

namespace ToolFx {

/// The game master when one runs (never creates one).
[[nodiscard]] GameMaster* Master();
/// The tool controller: the game master's, else the first in the scene.
/// `cache` keeps the answer for the caller.
[[nodiscard]] Earpick* Controller(engine::Ref<Earpick>& cache);
/// The controller's getFlag (false without a controller).
[[nodiscard]] bool StepFinished(engine::Ref<Earpick>& cache);

using Sound = engine::AudioSource* (MySoundManager::*)() const;
void Play(Sound sound);
void Stop(Sound sound);
void PalyDrill();

void Vibrate(Tidekit::Vibration::VibrationType type);
/// `count` vibrations `interval` seconds apart (real time), the first now.
void VibrateRepeated(Tidekit::Vibration::VibrationType type, int count, float interval);

enum class Shake { Short, Strong, Tiny };
/// The camera's shake as a sequence (an empty interval when there is no
/// camera, of the shake's length, so timings hold).
[[nodiscard]] engine::Sequence CameraShake(Shake shake);

/// A random point inside the unit sphere, from the engine's Random.
[[nodiscard]] engine::Vector3 InsideUnitSphere();
/// A random float in [min, max] from the engine's Random.
[[nodiscard]] float Range(float min, float max);

/// Re-parents to the scene root keeping the world pose: the object leaves
/// its stage and is no longer counted.
void LeaveStage(engine::GameObject& go);

}  // namespace ToolFx
}  // namespace Velmora
