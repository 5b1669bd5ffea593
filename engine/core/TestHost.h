#pragma once
// TestHost: an engine on a manual clock, for tests. It steps frames with a
// chosen delta, scripts the pointer and captures the log, so a test reads
// like the behaviour: "hold for 1.6 s; the wart is gone after the third burn".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/ApplicationIdentity.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace engine {

class TestHost {
 public:
  struct Options {
    double frameDelta = 1.0 / 60.0;
    uint64_t seed = 1234;
    /// Empty: a fresh temporary directory, removed with the host.
    std::string dataDir;
    int screenWidth = 540;
    int screenHeight = 960;
    DateTime utcStart = DateTime::FromCivil(2026, 1, 1, 9, 0, 0);
    int utcOffsetSeconds = 0;
    /// Keep printing the log to the console as well.
    bool echoLog = false;
    /// The run's flavour; a test whose behaviour depends on it sets it.
    BuildFlavour flavour = kBuiltFlavour;
    /// The resources' folder; empty: the content the tests were built
    /// with (the build gives the test host its folder).
    std::string assetsDir;
    /// Who the application is; unset: the identity the build gives the
    /// test host (the game's, as the app gives it).
    std::optional<ApplicationIdentity> identity;
  };

  /// The identity and content folder a test host gets when its options
  /// leave them unset.
  [[nodiscard]] static ApplicationIdentity DefaultIdentity();
  [[nodiscard]] static std::string DefaultAssetsDir();

  TestHost();
  explicit TestHost(Options options);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  [[nodiscard]] Engine& engine() { return *engine_; }
  [[nodiscard]] ManualClock& clock() { return clock_; }
  [[nodiscard]] CaptureSink& log() { return *capture_; }
  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }
  [[nodiscard]] double frameDelta() const { return options_.frameDelta; }
  void set_frameDelta(double d) { options_.frameDelta = d; }

  /// Runs `frames` frames of the frame delta.
  void Step(int frames = 1);
  /// Runs frames until at least `seconds` of real time have passed.
  void StepSeconds(double seconds);
  /// Steps until `done()` holds (checked after each frame); false if
  /// `maxSeconds` of real time pass first.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds);

  // The pointer, in screen pixels from the bottom-left. Events take effect
  // on the next frame.
  void PointerDown(Vector2 p);
  void PointerMove(Vector2 p);
  void PointerUp(Vector2 p);
  /// Down, one frame, up, one frame.
  void Tap(Vector2 p);
  /// Down at `from`, moves in `frames` equal steps to `to` (one per frame),
  /// then up.
  void Drag(Vector2 from, Vector2 to, int frames);

 private:
  Options options_;
  ManualClock clock_;
  std::shared_ptr<CaptureSink> capture_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
