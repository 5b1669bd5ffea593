#pragma once
// Application facts (platform, version, identifier, data directory, system
// language) and lifecycle: suspend, resume with the time away, quit and
// orientation changes. The backend (window or headless driver) calls the
// lifecycle operations; behaviours receive OnApplicationPause/Focus/Quit and
// listeners receive the event.
#include <functional>
#include <string>
#include <vector>

#include "engine/app/ApplicationIdentity.h"
#include "engine/app/BuildFlavour.h"
#include "engine/app/Screen.h"

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, LinuxEditor, WindowsPlayer, OSXPlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct LifecycleEvent {
  enum class Kind { Suspend, Resume, Quit, OrientationChange };
  Kind kind;
  double secondsAway = 0;  ///< with Resume
  ScreenOrientation orientation = ScreenOrientation::Portrait;
};

class Application {
 public:
  Application(std::string persistentDataPath, BuildFlavour flavour, ApplicationIdentity identity = {})
      : version(std::move(identity.version)),
        identifier(std::move(identity.identifier)),
        productName(std::move(identity.productName)),
        companyName(std::move(identity.companyName)),
        buildFlavour(flavour),
        persistentDataPath_(std::move(persistentDataPath)) {}

  [[nodiscard]] static Application& Current();

  // Facts; the identity comes from the app (EngineConfig), the rest the
  // backend sets at start.
  RuntimePlatform platform = RuntimePlatform::Android;
  std::string version;
  std::string identifier;
  std::string productName;
  std::string companyName;
  std::string systemLanguage = "English";
  bool isEditor = false;
  /// The run's flavour, given by the app through `EngineConfig`.
  BuildFlavour buildFlavour;
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int targetFrameRate = 60;

  [[nodiscard]] bool isDevelopmentBuild() const { return buildFlavour == BuildFlavour::Development; }
  [[nodiscard]] const std::string& persistentDataPath() const { return persistentDataPath_; }
  [[nodiscard]] bool isMobilePlatform() const {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
  }

  // Lifecycle, called by the backend.
  void Suspend();
  void Resume(double secondsAway);
  /// Sends OnApplicationQuit and asks the run to end.
  void Quit();
  void ChangeOrientation(ScreenOrientation orientation);
  [[nodiscard]] bool isSuspended() const { return suspended_; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  int AddLifecycleListener(std::function<void(const LifecycleEvent&)> listener);
  void RemoveLifecycleListener(int id);

 private:
  void Notify(const LifecycleEvent& e);
  /// Waits until every file handed to the writer is on disk.
  static void FlushSavedFiles();
  std::string persistentDataPath_;
  bool suspended_ = false;
  bool quitRequested_ = false;
  struct Listener {
    int id;
    std::function<void(const LifecycleEvent&)> fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
