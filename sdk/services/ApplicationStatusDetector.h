#pragma once
// ApplicationStatusDetector: the scene object (kept across scene loads) that
// tells the SDK when the app goes to the background and comes back, when it
// quits and when the device is turned, fed by the engine's lifecycle
// messages. It is also the host on which the SDK's timers run
// (ComponentExtensions). Main thread only.
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/routine/Routine.h"
#include "sdk/core/SdkEvent.h"
#include "sdk/core/SingletonComponent.h"
#include "sdk/platform/IDeviceInfo.h"

namespace Tidekit {

/// The screen orientations the app may be auto-rotated to.
struct AutorotateSettings {
  bool portrait = true;
  bool portraitUpsideDown = false;
  bool landscapeLeft = false;
  bool landscapeRight = false;
  [[nodiscard]] int count() const {
    return int(portrait) + int(portraitUpsideDown) + int(landscapeLeft) + int(landscapeRight);
  }
};

class ApplicationStatusDetector final : public SingletonComponent<ApplicationStatusDetector> {
 public:
  static constexpr std::string_view ClassName = "ApplicationStatusDetector";
  static constexpr double kOrientationWatchSeconds = 0.1;

  SdkEvent<> OnSuspend;
  /// Argument: seconds spent in the background.
  SdkEvent<double> OnResume;
  SdkEvent<> OnQuit;
  SdkEvent<Platform::DeviceOrientation> OnChangeOrientation;

  /// The app's rotation settings; read when the detector starts. The game
  /// is portrait only, so by default no orientation watch runs.
  static inline AutorotateSettings autorotate{};

  engine::DateTime suspendedDateTime{};
  bool isSuspended = false;

  /// Whether the platform reports any network reachability.
  [[nodiscard]] static bool HasNetworkConnection();

  /// The lifecycle as the engine reports it (also callable directly).
  void Suspend();
  void Resume();
  void Quit();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  [[nodiscard]] bool isWatchingOrientation() const { return watching_.IsRunning(); }

 protected:
  void InitValidly() override;

 private:
  engine::Routine WatchOrientation();
  [[nodiscard]] static Platform::DeviceOrientation CurrentOrientation();
  engine::RoutineHandle watching_;
};

}  // namespace Tidekit
