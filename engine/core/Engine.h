#pragma once
// Engine: one run of the game. Owns the objects, the frame loop and every
// system under the game (time, input, physics, routines, tweens, UI events,
// resources, preferences, application facts), and calls the backends that
// draw and play sound. Exactly one Engine is current at a time; the static
// facades (Time, Input, Screen, GameObject::Create, ...) read it.
//
// Frame order: input; UI events; pending Starts; fixed steps (physics and
// trigger messages, then FixedUpdate); Update; routines; tweens; LateUpdate;
// end-of-frame hooks; destroys, then a requested scene load; render.
#include <functional>
#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/app/ApplicationIdentity.h"
#include "engine/app/BuildFlavour.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class GameObject;
class Transform;
class InputState;
class RoutineScheduler;
class TweenManager;
class PhysicsWorld;
class EventSystem;
class Resources;
class PlayerPrefs;
class Application;
class ScreenState;
class Prefabs;
class RenderBackend;
class AudioBackend;
class RenderWorld;
class AudioSystem;
class FrameProfile;

enum class FramePhase { AfterInput, AfterUpdate, AfterLateUpdate, EndOfFrame };

struct EngineConfig {
  /// Wall clock; null means a SystemClock owned by the engine.
  Clock* clock = nullptr;
  /// When the clock is a ManualClock: advance it by each frame's real delta
  /// (the headless simulation).
  bool advanceManualClock = true;
  uint64_t seed = 0x5eed;
  /// The folder the resources are read from (text/, Settings/, ...), given
  /// by the app; empty: none, every resource reads as missing.
  std::string assetsDir;
  /// Who the application is (Application's identifier, names, version).
  ApplicationIdentity identity;
  /// Persistent data directory; empty means a fresh temporary directory.
  std::string dataDir;
  int screenWidth = 540;
  int screenHeight = 960;
  float dpi = 320;
  /// Development or release: the app passes the flavour it was built as.
  BuildFlavour flavour = kBuiltFlavour;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  [[nodiscard]] static Engine& Current();
  [[nodiscard]] static Engine* CurrentOrNull();

  /// Runs one frame of `realDelta` seconds.
  void Step(double realDelta);
  /// Destroys everything, kept objects too (end of the run).
  void Shutdown();

  [[nodiscard]] TimeState& time() { return time_; }
  [[nodiscard]] InputState& input() { return *input_; }
  [[nodiscard]] SceneManager& scenes() { return *scenes_; }
  [[nodiscard]] RoutineScheduler& routines() { return *routines_; }
  [[nodiscard]] TweenManager& tweens() { return *tweens_; }
  [[nodiscard]] PhysicsWorld& physics() { return *physics_; }
  [[nodiscard]] EventSystem& events() { return *events_; }
  [[nodiscard]] Resources& resources() { return *resources_; }
  [[nodiscard]] PlayerPrefs& prefs() { return *prefs_; }
  [[nodiscard]] Application& application() { return *application_; }
  [[nodiscard]] ScreenState& screen() { return *screen_; }
  [[nodiscard]] Prefabs& prefabs() { return *prefabs_; }
  [[nodiscard]] Clock& clock() { return *clock_; }
  /// Render settings and the material library of this run.
  [[nodiscard]] RenderWorld& render() { return *render_; }
  /// The audio listener and live audio sources of this run.
  [[nodiscard]] AudioSystem& audio() { return *audioSystem_; }
  [[nodiscard]] Random& random() { return random_; }
  /// Where each frame's time goes, by phase (engine/core/FrameProfile.h).
  [[nodiscard]] FrameProfile& profile() { return *profile_; }
  [[nodiscard]] const EngineConfig& config() const { return config_; }

  void SetRenderBackend(RenderBackend* backend) { renderer_ = backend; }
  [[nodiscard]] RenderBackend* renderBackend() const { return renderer_; }
  void SetAudioBackend(AudioBackend* backend) { audio_ = backend; }
  [[nodiscard]] AudioBackend* audioBackend() const { return audio_; }

  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Objects.
  GameObject& CreateObject(std::string name, Transform* parent);
  /// Destroy at the end of the frame (or after a delay of scaled time).
  void Destroy(Object& object, float delaySeconds = 0);
  void DontDestroyOnLoad(GameObject& root);
  /// All live objects, in creation order.
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  [[nodiscard]] int RootSiblingIndex(const GameObject& go) const;
  /// True while a scene load or the shutdown destroys whole scenes at once.
  [[nodiscard]] bool destroyingScene() const { return destroyingScene_ > 0; }
  [[nodiscard]] bool shuttingDown() const { return shutDown_; }

  /// While deferring, new or activated behaviours get Awake/OnEnable only
  /// when the outermost scope ends, so a builder can set every field first.
  /// Prefer DeferAwakeScope, which ends the deferral on every way out.
  void BeginDeferAwake() { ++deferAwake_; }
  void EndDeferAwake();
  [[nodiscard]] bool deferringAwake() const { return deferAwake_ > 0; }

  /// Sends a lifecycle message to every active behaviour.
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);
  void BroadcastApplicationQuit();

 private:
  friend class GameObject;
  friend class SceneManager;
  void RegisterBehaviour(Behaviour& b);
  void CompactBehaviours();
  void CompactObjects();
  void UnregisterBehaviour(Behaviour& b);
  void QueueAwake(Behaviour& b) { pendingAwake_.push_back(&b); }
  /// The behaviour was enabled on an active object and has not started yet.
  void QueueStart(Behaviour& b);
  // The phases of a frame, in the order Step runs them.
  void AdvanceTime(double realDelta);
  void RunInput();
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunRoutines();
  void RunTweens();
  void RunLateUpdates();
  void RunDestroys();
  void RunPendingSceneLoad();
  void RunRender();
  void RunHooks(FramePhase phase);
  void FlushDestroys();
  void DestroyNow(GameObject& go, bool compact = true);
  void DestroyComponentNow(Component& c);
  void DestroyScene(bool keepDontDestroy);
  /// Roots of `from` (made while it was torn down) move to `to`.
  void RehomeRoots(const Scene* from, Scene* to);
  /// Calls fn on every behaviour that gets frame messages; with
  /// `emptyMessage` (Behaviour::kEmpty...), not on those whose type leaves
  /// that message empty, which the walk does not look at at all.
  template <class Fn>
  void ForEachBehaviour(Fn&& fn, uint8_t emptyMessage = 0);
  template <class Fn>
  void WalkMessage(Fn&& fn, uint8_t emptyMessage);

  EngineConfig config_;
  std::unique_ptr<Clock> ownedClock_;
  Clock* clock_;
  Random random_;
  TimeState time_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<ScreenState> screen_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<PlayerPrefs> prefs_;
  std::unique_ptr<Application> application_;
  std::unique_ptr<Prefabs> prefabs_;
  std::unique_ptr<SceneManager> scenes_;
  RenderBackend* renderer_ = nullptr;
  AudioBackend* audio_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  bool behavioursDirty_ = false;
  // For each of Update, LateUpdate and FixedUpdate: the indices in
  // behaviours_ of those not known to leave it empty, in order. Made again
  // when the list is compacted or a listed one turns out empty; behaviours
  // registered since are added at the next walk.
  struct MessageWalk {
    std::vector<uint32_t> indices;
    size_t covered = 0;  // behaviours_ looked at so far
    bool stale = true;
    std::unordered_set<const std::type_info*> emptyTypes;  // types found to leave the message empty
  };
  std::array<MessageWalk, 3> messageWalks_;
  std::vector<uint32_t> compactedTo_;  // scratch list of CompactBehaviours
  std::vector<Ref<Behaviour>> pendingAwake_;
  std::vector<Ref<Behaviour>> pendingStart_;  // enabled since they last waited, not yet started
  std::vector<Ref<Behaviour>> startBatch_;    // the ones being started now
  int deferAwake_ = 0;
  double scaledDelta_ = 0;  // this frame's scaled delta at full precision
  struct PendingDestroy {
    Ref<Object> object;
    double at;  // scaled time
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<PendingDestroy> dueDestroys_;  // scratch list of FlushDestroys
  std::vector<GameObject*> destroyTree_;     // scratch lists of DestroyNow
  std::vector<Ref<Behaviour>> destroyBehaviours_;
  std::vector<int> hookIds_;  // the hooks of the phase being run
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  bool shutDown_ = false;
  int destroyingScene_ = 0;
  std::unique_ptr<RenderWorld> render_;
  std::unique_ptr<AudioSystem> audioSystem_;
  std::unique_ptr<FrameProfile> profile_;
};

/// Defers Awake/OnEnable for its lifetime (see Engine::BeginDeferAwake);
/// the deferral ends however the scope is left, so a builder that throws
/// does not leave every later Awake waiting.
class DeferAwakeScope {
 public:
  explicit DeferAwakeScope(Engine& engine);
  ~DeferAwakeScope();
  DeferAwakeScope(const DeferAwakeScope&) = delete;
  DeferAwakeScope& operator=(const DeferAwakeScope&) = delete;

 private:
  Engine& engine_;
  int uncaught_;
};

}  // namespace engine
