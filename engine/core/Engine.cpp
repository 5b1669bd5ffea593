#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/app/Files.h"
#include "engine/app/PlayerPrefs.h"
#include "engine/app/Screen.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/resources/Prefabs.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

std::string MakeTempDataDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "engine-data-XXXXXX").string();
  if (char* made = mkdtemp(templ.data())) return made;
  return (std::filesystem::temp_directory_path() / "engine-data").string();
}

}  // namespace

Engine& Engine::Current() {
  if (!gCurrent) {
    Log::Error("engine::Engine::Current() called with no engine running");
    std::abort();
  }
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), profile_(std::make_unique<FrameProfile>()) {
  if (gCurrent) Log::Warning("A second engine replaces the current one");
  gCurrent = this;
  if (config_.clock) {
    clock_ = config_.clock;
  } else {
    ownedClock_ = std::make_unique<SystemClock>();
    clock_ = ownedClock_.get();
  }
  if (config_.dataDir.empty()) config_.dataDir = MakeTempDataDir();
  files::CreateDirectories(config_.dataDir);

  input_ = std::make_unique<InputState>();
  screen_ = std::make_unique<ScreenState>();
  screen_->dpi = config_.dpi;
  screen_->width = config_.screenWidth;
  screen_->height = config_.screenHeight;
  screen_->safeArea = {0, 0, static_cast<float>(config_.screenWidth), static_cast<float>(config_.screenHeight)};
  routines_ = std::make_unique<RoutineScheduler>(time_);
  tweens_ = std::make_unique<TweenManager>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  events_ = std::make_unique<EventSystem>(*this);
  render_ = std::make_unique<RenderWorld>();
  audioSystem_ = std::make_unique<AudioSystem>(*this);
  resources_ = std::make_unique<Resources>(config_.assetsDir);
  prefs_ = std::make_unique<PlayerPrefs>((std::filesystem::path(config_.dataDir) / "PlayerPrefs.json").string());
  application_ = std::make_unique<Application>(config_.dataDir, config_.flavour, config_.identity);
  prefabs_ = std::make_unique<Prefabs>();
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  Shutdown();
  // Systems go after the objects that point into them.
  scenes_.reset();
  events_.reset();
  physics_.reset();
  tweens_.reset();
  routines_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  routines_->Clear();
  tweens_->Clear();
  // An OnDestroy may make objects (a singleton looked up late); they go in
  // a further round, while every system they use still exists.
  for (int round = 0; round < 4 && !objects_.empty(); ++round) DestroyScene(/*keepDontDestroy=*/false);
  pendingDestroy_.clear();
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), *this));
  GameObject& ref = *go;
  ref.scene_ = &scenes_->GetActiveScene();
  objects_.push_back(std::move(go));
  if (parent) ref.transform().SetParent(parent, false);
  return ref;
}

int Engine::RootSiblingIndex(const GameObject& go) const {
  int i = 0;
  for (auto& o : objects_) {
    if (o->transform().parent() || o->scene() != go.scene()) continue;
    if (o.get() == &go) return i;
    ++i;
  }
  return -1;
}

void Engine::Destroy(Object& object, float delaySeconds) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    if (go->pendingDestroy_) return;
    if (delaySeconds <= 0) go->pendingDestroy_ = true;
  }
  if (dynamic_cast<Transform*>(&object)) {
    Log::Error("Destroying the Transform component is not allowed; destroy the GameObject instead");
    return;
  }
  if (auto* b = dynamic_cast<Behaviour*>(&object); b && delaySeconds <= 0) {
    if (b->destroyRequested_) return;
    b->destroyRequested_ = true;
  }
  pendingDestroy_.push_back({Ref<Object>(&object), time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::DontDestroyOnLoad(GameObject& root) {
  if (root.transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects (" + root.name() + ")");
    return;
  }
  root.scene_ = &scenes_->DontDestroyOnLoadScene();
}

DeferAwakeScope::DeferAwakeScope(Engine& engine) : engine_(engine), uncaught_(std::uncaught_exceptions()) {
  engine_.BeginDeferAwake();
}

DeferAwakeScope::~DeferAwakeScope() {
  if (std::uncaught_exceptions() == uncaught_) {
    engine_.EndDeferAwake();
    return;
  }
  // Unwinding: what was built before the throw still wakes, but nothing
  // may throw out of here.
  try {
    engine_.EndDeferAwake();
  } catch (const std::exception& e) {
    Log::Error(std::string("An Awake failed while a build was abandoned: ") + e.what());
  } catch (...) {
    Log::Error("An Awake failed while a build was abandoned");
  }
}

void Engine::EndDeferAwake() {
  if (deferAwake_ == 0 || --deferAwake_ > 0) return;
  // Awake/OnEnable may create or activate further objects; those run at once.
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (auto& ref : pending) {
    Behaviour* b = ref.get();
    if (!b) continue;
    GameObject& go = b->gameObject();
    if (b->isDestroyRequested() || !go.activeInHierarchy()) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
    if (b->enabled_ && !b->enabledCalled_ && go.activeInHierarchy() && !b->isDestroyRequested()) go.SendEnable(*b);
  }
}

void Engine::RegisterBehaviour(Behaviour& b) {
  b.registryIndex_ = behaviours_.size();
  behaviours_.push_back(&b);
}

void Engine::UnregisterBehaviour(Behaviour& b) {
  size_t i = b.registryIndex_;
  if (i < behaviours_.size() && behaviours_[i] == &b) {
    behaviours_[i] = nullptr;
    b.registryIndex_ = static_cast<size_t>(-1);
    behavioursDirty_ = true;
  }
}

void Engine::CompactBehaviours() {
  // Where each behaviour moves (kGone: unregistered), so the message walks'
  // lists follow without looking at the behaviours again.
  constexpr uint32_t kGone = 0xffffffffu;
  compactedTo_.assign(behaviours_.size(), kGone);
  size_t out = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b) continue;
    b->registryIndex_ = out;
    compactedTo_[i] = static_cast<uint32_t>(out);
    behaviours_[out++] = b;
  }
  behaviours_.resize(out);
  behavioursDirty_ = false;
  for (MessageWalk& walk : messageWalks_) {
    if (walk.stale) continue;
    size_t kept = 0;
    for (uint32_t index : walk.indices)
      if (compactedTo_[index] != kGone) walk.indices[kept++] = compactedTo_[index];
    walk.indices.resize(kept);
    size_t covered = 0;
    for (size_t i = 0; i < walk.covered; ++i)
      if (compactedTo_[i] != kGone) ++covered;
    walk.covered = covered;
  }
}

template <class Fn>
void Engine::ForEachBehaviour(Fn&& fn, uint8_t emptyMessage) {
  if (emptyMessage != 0) {
    WalkMessage(fn, emptyMessage);
    return;
  }
  // Behaviours added during the walk wait for the next one.
  size_t n = behaviours_.size();
  // The profile reads the clock only where the type changes along the walk.
  FrameProfile& profile = *profile_;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->awoken_ || !b->enabled_ || b->destroyRequested_) continue;
    GameObject& go = b->gameObject();
    if (go.pendingDestroy_ || !go.activeInHierarchy()) continue;
    profile.SwitchType(typeid(*b));
    fn(*b);
  }
  profile.ExitType();
}

template <class Fn>
void Engine::WalkMessage(Fn&& fn, uint8_t emptyMessage) {
  const size_t which = emptyMessage == Behaviour::kEmptyUpdate       ? 0
                       : emptyMessage == Behaviour::kEmptyLateUpdate ? 1
                                                                     : 2;
  MessageWalk& walk = messageWalks_[which];
  if (walk.stale) {
    walk.indices.clear();
    walk.covered = 0;
    walk.stale = false;
  }
  // Behaviours added during the walk wait for the next one. One behaviour
  // of a type found empty speaks for every behaviour of that type, also
  // those not called yet (inactive ones).
  for (; walk.covered < behaviours_.size(); ++walk.covered) {
    Behaviour* b = behaviours_[walk.covered];
    if (!b || (b->emptyMessages_ & emptyMessage)) continue;
    if (walk.emptyTypes.count(&typeid(*b)) != 0) {
      b->emptyMessages_ |= emptyMessage;
      continue;
    }
    walk.indices.push_back(static_cast<uint32_t>(walk.covered));
  }
  const size_t n = walk.indices.size();
  // The profile reads the clock only where the type changes along the walk.
  FrameProfile& profile = *profile_;
  for (size_t k = 0; k < n; ++k) {
    Behaviour* b = behaviours_[walk.indices[k]];
    if (!b || !b->awoken_ || !b->enabled_ || b->destroyRequested_) continue;
    if (b->emptyMessages_ & emptyMessage) {
      // Found empty on its last call: it and its type are left out from
      // the next walk on.
      walk.emptyTypes.insert(&typeid(*b));
      walk.stale = true;
      continue;
    }
    GameObject& go = b->gameObject();
    if (go.pendingDestroy_ || !go.activeInHierarchy()) continue;
    profile.SwitchType(typeid(*b));
    fn(*b);
  }
  profile.ExitType();
}

void Engine::QueueStart(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  pendingStart_.push_back(&b);
}

void Engine::RunStarts() {
  ProfileScope scope(ProfilePhase::Starts);
  // Only behaviours that were enabled since they last waited are looked at;
  // they start in creation order. Those that are not ready any more drop out
  // until their next OnEnable queues them again.
  if (pendingStart_.empty()) return;
  startBatch_.swap(pendingStart_);
  pendingStart_.clear();
  for (auto& ref : startBatch_)
    if (Behaviour* b = ref.get()) b->startQueued_ = false;
  std::erase_if(startBatch_, [](const Ref<Behaviour>& ref) { return ref.get() == nullptr; });
  std::sort(startBatch_.begin(), startBatch_.end(), [](const Ref<Behaviour>& x, const Ref<Behaviour>& y) {
    return x.get()->registryIndex_ < y.get()->registryIndex_;
  });
  for (auto& ref : startBatch_) {
    Behaviour* b = ref.get();
    if (!b || b->started_ || !b->awoken_ || !b->enabled_ || b->destroyRequested_) continue;
    GameObject& go = b->gameObject();
    if (go.pendingDestroy_ || !go.activeInHierarchy()) continue;
    b->started_ = true;
    profile_->SwitchType(typeid(*b));
    b->Start();
  }
  profile_->ExitType();
  startBatch_.clear();
}

void Engine::RunFixedSteps() {
  if (time_.timeScale <= 0) return;
  time_.fixedAccumulator += scaledDelta_;
  // Guard against a spiral: at most the steps that fit the capped delta.
  int guard = static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime) + 2;
  while (time_.fixedAccumulator + 1e-7 >= time_.fixedDeltaTime && guard-- > 0) {
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    {
      ProfileScope scope(ProfilePhase::Physics);
      physics_->Step(time_.fixedDeltaTime);
    }
    {
      ProfileScope scope(ProfilePhase::FixedUpdate);
      ForEachBehaviour(
          [](Behaviour& b) {
            if (b.started_) b.FixedUpdate();
          },
          Behaviour::kEmptyFixedUpdate);
    }
    time_.inFixedStep = false;
  }
  if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
}

void Engine::RunHooks(FramePhase phase) {
  ProfileScope scope(ProfilePhase::Services);
  // A hook may add or remove hooks, itself included: the hooks of the phase
  // as it begins run once each, unless removed before their turn.
  hookIds_.clear();
  for (const Hook& h : hooks_)
    if (h.phase == phase) hookIds_.push_back(h.id);
  std::vector<int> ids = std::move(hookIds_);  // moved back below, so its capacity is kept
  for (int id : ids) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    auto fn = it->fn;  // the hook may remove itself while it runs
    fn();
  }
  hookIds_ = std::move(ids);
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }), hooks_.end());
}

void Engine::Step(double realDelta) {
  AdvanceTime(realDelta);
  // Each phase's time goes to the frame profile; the frame ends after the
  // render, so a window's drawing is in the frame too.
  FrameProfile& profile = *profile_;
  profile.BeginFrame();
  RunInput();
  RunHooks(FramePhase::AfterInput);
  RunStarts();
  RunFixedSteps();
  RunUpdates();
  RunHooks(FramePhase::AfterUpdate);
  RunRoutines();
  RunTweens();
  RunLateUpdates();
  RunHooks(FramePhase::AfterLateUpdate);
  RunHooks(FramePhase::EndOfFrame);
  RunDestroys();
  RunPendingSceneLoad();
  if (behavioursDirty_) CompactBehaviours();
  RunRender();
  profile.EndFrame();
}

void Engine::AdvanceTime(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  // Sums are kept in double: a float delta summed over thousands of frames
  // drifts away from the wall clock and from the waits measured on it.
  double capped = std::min(realDelta, static_cast<double>(time_.maximumDeltaTime));
  double scaled = capped * static_cast<double>(time_.timeScale);
  time_.frameCount += 1;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.deltaTime = static_cast<float>(scaled);
  time_.unscaledTime += realDelta;
  time_.time += scaled;
  scaledDelta_ = scaled;
  if (config_.advanceManualClock) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock_)) manual->Advance(realDelta);
  }
}

void Engine::RunInput() {
  ProfileScope scope(ProfilePhase::Input);
  input_->BeginFrame();
  events_->Process();
}

void Engine::RunUpdates() {
  ProfileScope scope(ProfilePhase::Update);
  ForEachBehaviour(
      [](Behaviour& b) {
        if (b.started_) b.Update();
      },
      Behaviour::kEmptyUpdate);
}

void Engine::RunRoutines() {
  ProfileScope scope(ProfilePhase::Routines);
  routines_->Update();
}

void Engine::RunTweens() {
  ProfileScope scope(ProfilePhase::Tweens);
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
}

void Engine::RunLateUpdates() {
  ProfileScope scope(ProfilePhase::LateUpdate);
  ForEachBehaviour(
      [](Behaviour& b) {
        if (b.started_) b.LateUpdate();
      },
      Behaviour::kEmptyLateUpdate);
}

void Engine::RunDestroys() {
  ProfileScope scope(ProfilePhase::Destroys);
  FlushDestroys();
}

void Engine::RunPendingSceneLoad() {
  // Only a frame that loads a scene has a scene-load time: the reloads.
  if (!scenes_->HasPendingLoad()) return;
  ProfileScope scope(ProfilePhase::SceneLoad);
  scenes_->ProcessPendingLoad();
}

void Engine::RunRender() {
  if (!renderer_) return;
  ProfileScope scope(ProfilePhase::Render);
  renderer_->Render(*this);
}

void Engine::FlushDestroys() {
  bool compactNeeded = false;
  // Destroy calls made by OnDestroy run in the same flush. Destroys delayed
  // for a while wait in the list frame after frame; the due ones move to a
  // reused list, so a waiting one costs no allocation.
  for (int round = 0; round < 8 && !pendingDestroy_.empty(); ++round) {
    std::vector<PendingDestroy> due = std::move(dueDestroys_);
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
      if (pendingDestroy_[i].at <= time_.time + 1e-9) {
        due.push_back(pendingDestroy_[i]);
      } else {
        pendingDestroy_[kept++] = pendingDestroy_[i];
      }
    }
    pendingDestroy_.resize(kept);
    const bool any = !due.empty();
    for (auto& p : due) {
      Object* obj = p.object.get();
      if (!obj) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyNow(*go, /*compact=*/false);
        compactNeeded = true;
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(*c);
      }
    }
    due.clear();
    dueDestroys_ = std::move(due);
    if (!any) break;
  }
  if (compactNeeded) CompactObjects();
}

void Engine::DestroyComponentNow(Component& c) {
  if (Behaviour* b = c.AsBehaviour()) {
    if (b->enabledCalled_) b->gameObject().SendDisable(*b);
    if (b->awoken_) b->OnDestroy();
    routines_->StopAll(*b);
    UnregisterBehaviour(*b);
  }
  c.OnBeforeDestroy();
  c.gameObject().RemoveComponent(c);
}

void Engine::DestroyNow(GameObject& root, bool compact) {
  // The tree and its behaviours are gathered once (reused lists: a scene
  // load destroys thousands of objects) and then told in three rounds.
  // A destroy nested in a handler (a scene loaded from OnDestroy) gets
  // lists of its own.
  std::vector<GameObject*> tree = std::move(destroyTree_);
  std::vector<Ref<Behaviour>> behaviours = std::move(destroyBehaviours_);
  tree.clear();
  behaviours.clear();
  root.VisitTree(true, [&](const GameObject& go) { tree.push_back(const_cast<GameObject*>(&go)); });
  for (GameObject* go : tree) {
    go->pendingDestroy_ = true;
    for (auto& c : go->components_)
      if (Behaviour* b = c->AsBehaviour()) behaviours.push_back(b);
  }
  for (auto& ref : behaviours)
    if (Behaviour* b = ref.get(); b && b->enabledCalled_) b->gameObject().SendDisable(*b);
  for (auto& ref : behaviours) {
    Behaviour* b = ref.get();
    if (!b) continue;
    if (b->awoken_) b->OnDestroy();
    routines_->StopAll(*b);
    UnregisterBehaviour(*b);
  }
  for (GameObject* go : tree)
    for (auto& c : go->components_) c->OnBeforeDestroy();
  if (Transform* p = root.transform().parent()) p->RemoveChild(&root.transform());
  root.transform().parent_ = nullptr;
  for (GameObject* go : tree) {
    go->transform().children_.clear();
    go->doomed_ = true;
  }
  tree.clear();
  behaviours.clear();
  destroyTree_ = std::move(tree);
  destroyBehaviours_ = std::move(behaviours);
  if (compact) CompactObjects();
}

void Engine::CompactObjects() {
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& o) { return o->doomed_; }),
      objects_.end());
}

void Engine::DestroyScene(bool keepDontDestroy) {
  std::vector<GameObject*> roots;
  Scene* ddol = scenes_ ? &scenes_->DontDestroyOnLoadScene() : nullptr;
  for (auto& go : objects_) {
    if (go->transform().parent()) continue;
    if (keepDontDestroy && go->scene() == ddol) continue;
    roots.push_back(go.get());
  }
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  ++destroyingScene_;
  for (auto& r : refs)
    if (GameObject* go = r.get()) DestroyNow(*go, /*compact=*/false);
  CompactObjects();  // once for the whole scene, not once per root
  --destroyingScene_;
  // Delayed destroys of objects that are now gone drop out by themselves.
  pendingDestroy_.erase(
      std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), [](const PendingDestroy& p) { return !p.object; }),
      pendingDestroy_.end());
}

void Engine::RehomeRoots(const Scene* from, Scene* to) {
  for (auto& go : objects_)
    if (go->scene_ == from) go->scene_ = to;
}

void Engine::BroadcastApplicationPause(bool paused) {
  ForEachBehaviour([&](Behaviour& b) { b.OnApplicationPause(paused); });
}
void Engine::BroadcastApplicationFocus(bool focused) {
  ForEachBehaviour([&](Behaviour& b) { b.OnApplicationFocus(focused); });
}
void Engine::BroadcastApplicationQuit() {
  ForEachBehaviour([&](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace engine
