/*
 * Keeps scene builders by name and swaps the active scene when a requested load is processed.
 * LoadScene only checks and records the request; ProcessPendingLoad destroys the old scene's
 * objects, moves late arrivals to a new Scene, runs the builder on it and then tells the
 * listeners. A second scene, which loads do not replace, stands beside the active one.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (!engine_) return out;
  for (auto& go : engine_->objects())
    if (!go->transform().parent() && go->scene() == this && !go->isPendingDestroy()) out.push_back(go.get());
  return out;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("Untitled")),
      ddol_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  active_->engine_ = &engine;
  active_->loaded_ = true;
  ddol_->engine_ = &engine;
  ddol_->loaded_ = true;
}

void SceneManager::Register(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders_) {
    if (n == name) {
      // Replacing in place keeps the scene's build index.
      b = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(name, std::move(builder));
}

bool SceneManager::Has(const std::string& name) const {
  for (auto& [n, b] : builders_)
    if (n == name) return true;
  return false;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  // One request is held: asking for A and then B before processing loads only B.
  pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(builders_.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return;
  }
  pending_ = builders_[static_cast<size_t>(buildIndex)].first;
}

void SceneManager::LoadSceneNow(const std::string& name) {
  LoadScene(name);
  ProcessPendingLoad();
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  loadedListeners_.push_back(std::move(listener));
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  std::string name = *pending_;
  // Cleared before any callback runs, so a LoadScene made by an OnDestroy, the builder or a
  // listener stays queued for the next call.
  pending_.reset();
  engine_.DestroyScene(/*keepDontDestroy=*/true);
  int index = 0;
  Builder* builder = nullptr;
  for (size_t i = 0; i < builders_.size(); ++i) {
    if (builders_[i].first == name) {
      index = static_cast<int>(i);
      // Taken after DestroyScene, because a Register call during teardown could reallocate
      // builders_.
      builder = &builders_[i].second;
    }
  }
  active_->loaded_ = false;
  auto fresh = std::make_unique<Scene>(name, index);
  fresh->engine_ = &engine_;
  // Objects of the old scene are gone, but an OnDestroy may have made new
  // ones in it: they belong to the new scene, so the old Scene can go.
  engine_.RehomeRoots(active_.get(), fresh.get());
  active_ = std::move(fresh);
  {
    DeferAwakeScope defer(engine_);
    Builder copy = *builder;  // a builder may register scenes
    copy(*active_);
  }
  active_->loaded_ = true;
  ++loadCount_;
  // The copy keeps this loop valid when a listener adds another, which is then first called on the
  // next load.
  auto listeners = loadedListeners_;
  for (auto& l : listeners) l(*active_);
}

}  // namespace engine
