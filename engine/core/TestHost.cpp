/*
 * Builds an engine on a manual clock, with a log capture and a data folder, and drives it frame by
 * frame. The constructor fills the engine's config from the options. Stepping goes through
 * Engine::Step with the current frame delta, while PointerDown, PointerMove and PointerUp only
 * queue events, so Tap and Drag step after each one.
 */
#include "engine/core/TestHost.h"

#include <filesystem>

#include "engine/input/Input.h"

// The build names the content and the identity of the tests' application
// (CMake: engine_test_host); the engine itself knows none.
#ifndef ENGINE_TEST_ASSETS_DIR
#define ENGINE_TEST_ASSETS_DIR ""
#endif
#ifndef ENGINE_TEST_APP_IDENTIFIER
#define ENGINE_TEST_APP_IDENTIFIER ""
#endif
#ifndef ENGINE_TEST_APP_NAME
#define ENGINE_TEST_APP_NAME ""
#endif

namespace engine {

ApplicationIdentity TestHost::DefaultIdentity() {
  ApplicationIdentity identity;
  identity.identifier = ENGINE_TEST_APP_IDENTIFIER;
  identity.productName = ENGINE_TEST_APP_NAME;
  identity.companyName = ENGINE_TEST_APP_NAME;
  return identity;
}

std::string TestHost::DefaultAssetsDir() { return ENGINE_TEST_ASSETS_DIR; }

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(Options options)
    : options_(std::move(options)),
      clock_(options_.utcStart, options_.utcOffsetSeconds),
      capture_(std::make_shared<CaptureSink>()) {
  if (!options_.echoLog) Log::UseConsole(false);
  Log::AddSink(capture_);
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    // mkdtemp writes the final name over the X's, so it needs a writable string.
    std::string templ = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
    if (char* made = mkdtemp(templ.data())) dataDir_ = made;
    ownsDataDir_ = true;
  }
  EngineConfig cfg;
  cfg.clock = &clock_;
  cfg.advanceManualClock = true;
  cfg.seed = options_.seed;
  cfg.dataDir = dataDir_;
  cfg.screenWidth = options_.screenWidth;
  cfg.screenHeight = options_.screenHeight;
  cfg.flavour = options_.flavour;
  cfg.assetsDir = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  cfg.identity = options_.identity.value_or(DefaultIdentity());
  engine_ = std::make_unique<Engine>(cfg);
}

TestHost::~TestHost() {
  // The engine goes first, while the clock it points to, the log capture and the data folder still
  // exist.
  engine_.reset();
  Log::RemoveSink(capture_);
  Log::UseConsole(true);
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestHost::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(options_.frameDelta);
}

void TestHost::StepSeconds(double seconds) {
  // The small slack keeps rounding in the summed deltas from costing an extra frame: 0.5 s at 1/60
  // s is 30 frames, even if the sum ends just under 0.5.
  double target = engine_->time().unscaledTime + seconds - 1e-9;
  while (engine_->time().unscaledTime < target) engine_->Step(options_.frameDelta);
}

bool TestHost::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  double limit = engine_->time().unscaledTime + maxSeconds;
  while (engine_->time().unscaledTime < limit) {
    engine_->Step(options_.frameDelta);
    if (done()) return true;
  }
  // With maxSeconds of zero or less no frame runs and this is the only check.
  return done();
}

void TestHost::PointerDown(Vector2 p) { engine_->input().PushDown(p); }
void TestHost::PointerMove(Vector2 p) { engine_->input().PushMove(p); }
void TestHost::PointerUp(Vector2 p) { engine_->input().PushUp(p); }

void TestHost::Tap(Vector2 p) {
  PointerDown(p);
  Step();
  PointerUp(p);
  Step();
}

void TestHost::Drag(Vector2 from, Vector2 to, int frames) {
  PointerDown(from);
  Step();
  for (int i = 1; i <= frames; ++i) {
    // i starts at 1, so the first move already leaves the start: 4 frames give t = 0.25, 0.5, 0.75
    // and 1.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    PointerMove(from + (to - from) * t);
    Step();
  }
  PointerUp(to);
  Step();
}

}  // namespace engine
