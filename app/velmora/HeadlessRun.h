#pragma once
// HeadlessRun: one headless velmora run, set up exactly as the executable
// sets it up: the engine on a manual clock that each 1/60 s frame advances,
// the outside services of a headless run (AppServices), the SDK's start-up
// (SdkRun), the scenes registered and the first scene loaded. The autoplay
// and plain headless modes of velmora run on one, and so do the end-to-end
// tests. When it goes, the run ends: the engine shuts down, the SDK's run
// ends, then the services are unplugged. Content with faults
// (Velmora::ContentCheck) stops it before any service starts: the
// constructor throws Velmora::ContentError naming every fault.
//
//   velmora_app::HeadlessRun run(config);
//   Velmora::Autoplay::PlayStages(run.engine(), bot, print);
#include <functional>
#include <string>

#include "AppServices.h"
#include "SdkRun.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "platform/headless/RunOptions.h"

namespace velmora_app {

struct RunConfig;

/// Who velmora is, as its engine's application tells the SDK and the
/// player: "com.velmora.eardoctor", "Velmora", the version.
[[nodiscard]] engine::ApplicationIdentity VelmoraIdentity();
/// The content velmora was built with (the stage tables, layouts,
/// localization and settings of its assets/).
[[nodiscard]] std::string ShippedContentDir();
/// The content a run of `options` is built from: --content-dir, or the
/// shipped content.
[[nodiscard]] std::string ContentDirOf(const platform::RunOptions& options);

/// The engine's configuration for a run of `options`: `manualClock` is the
/// headless run's clock (advanced by every frame), null in a window.
[[nodiscard]] engine::EngineConfig EngineConfigFor(const platform::RunOptions& options, engine::Clock* manualClock);
/// Gives an engine made elsewhere (one of the content check's) the content
/// and the identity of a run of `options`.
void SetUpAsVelmora(engine::Engine& engine, const platform::RunOptions& options);

/// Runs `use` on an engine of its own for the content `options` name, on a
/// scratch data directory removed afterwards: for reading the content
/// before a run opens a window or touches the player's data.
void WithScratchEngine(const platform::RunOptions& options, const std::function<void(engine::Engine&)>& use);
/// BrokenContent (Scenes.h) of the content `config` names, read that way.
[[nodiscard]] std::string BrokenContentFor(const RunConfig& config);

class HeadlessRun {
 public:
  /// Keeps no reference to `config`.
  explicit HeadlessRun(const RunConfig& config);
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  [[nodiscard]] engine::Engine& engine() { return engine_; }
  [[nodiscard]] engine::ManualClock& clock() { return clock_; }

 private:
  engine::ManualClock clock_;
  engine::Engine engine_;
  bool contentWhole_;  // checked before the services start
  AppServices services_;
  SdkRun sdk_;  // ends before the services are unplugged
};

}  // namespace velmora_app
