#pragma once
// SdkRun: the SDK's part of one velmora run. Made, it runs the SDK's
// start-up sequence (Tidekit::RuntimeInitializer: consent, then ads and
// analytics, the user's login, ...), which must come before the game's first
// scene load; gone, it ends the SDK's run: every manager and wrapper lets go
// of what it held, the outside services included. So it goes before the
// services (AppServices) and the engine.
//
//   AppServices services(engine, config, headless);
//   SdkRun sdk(StartsTheGame(config.scenes));
//   engine.scenes().LoadSceneNow(RegisterScenes(engine, config.scenes, headless));

namespace velmora_app {

class SdkRun {
 public:
  /// `start`: run the start-up sequence now (false for a run without the
  /// game, such as the demo scene's).
  explicit SdkRun(bool start);
  ~SdkRun();
  SdkRun(const SdkRun&) = delete;
  SdkRun& operator=(const SdkRun&) = delete;
};

}  // namespace velmora_app
