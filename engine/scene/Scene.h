#pragma once
// Scenes: a scene is a named set of root objects made by a builder function.
// SceneManager keeps the builders by name and loads one at the end of the
// frame: every object not kept by DontDestroyOnLoad is destroyed (with its
// routines, and the tweens that target it), then the builder runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1) : name_(std::move(name)), buildIndex_(buildIndex) {}
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int buildIndex() const { return buildIndex_; }
  [[nodiscard]] bool isLoaded() const { return loaded_; }
  /// Root objects in creation order.
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  friend class Engine;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  Engine* engine_ = nullptr;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  explicit SceneManager(Engine& engine);

  /// Registers a scene builder; the first registered scene has index 0.
  void Register(const std::string& name, Builder builder);
  [[nodiscard]] bool Has(const std::string& name) const;
  /// Loads at the end of this frame. An unknown name logs an error.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  /// Loads at once (for start-up and tests), outside the frame loop.
  void LoadSceneNow(const std::string& name);
  [[nodiscard]] Scene& GetActiveScene() { return *active_; }
  [[nodiscard]] Scene& DontDestroyOnLoadScene() { return *ddol_; }
  [[nodiscard]] bool HasPendingLoad() const { return pending_.has_value(); }
  /// Called after every load with the new scene.
  void AddSceneLoadedListener(std::function<void(Scene&)> listener);
  [[nodiscard]] int loadCount() const { return loadCount_; }

 private:
  friend class Engine;
  void ProcessPendingLoad();

  Engine& engine_;
  std::vector<std::pair<std::string, Builder>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> ddol_;
  std::optional<std::string> pending_;
  std::vector<std::function<void(Scene&)>> loadedListeners_;
  int loadCount_ = 0;
};

}  // namespace engine
