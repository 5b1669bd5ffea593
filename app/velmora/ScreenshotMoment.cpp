#include "ScreenshotMoment.h"

#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "game/progression/MoveCoin.h"
#ifdef VELMORA_HAS_DESKTOP
#include "platform/desktop/render/DesktopRenderer.h"
#endif

namespace velmora_app {

namespace {

constexpr const char* kCoinFlight = "coin-flight";
// Seconds after the first coin leaves: it is half way to the counter, the
// ones after it still on their way.
constexpr double kIntoTheFlight = 0.55;

ScreenshotMomentChoice& Choice() {
  static ScreenshotMomentChoice choice;
  return choice;
}

bool CoinsInFlight(const engine::Engine& engine) {
  for (const auto& go : engine.objects())
    if (go->activeInHierarchy() && !go->isPendingDestroy() && go->GetComponent<Velmora::MoveCoin>()) return true;
  return false;
}

}  // namespace

void AddScreenshotMomentOptions(platform::CommandLine& cli, ScreenshotMomentChoice& choice,
                                const platform::RunOptions& run) {
  cli.AddValue("--screenshot-at", "MOMENT",
               "write the --screenshot picture at a moment of the game instead, then exit: coin-flight (the clear "
               "screen's coins on their way to the counter)",
               [&choice](std::string_view v) -> std::string {
                 if (v != kCoinFlight) return "--screenshot-at knows only coin-flight, not '" + std::string(v) + "'";
                 choice.moment = std::string(v);
                 return {};
               });
  cli.AddCheck([&choice, &run]() -> std::string {
    if (!choice.moment.empty() && run.screenshotPath.empty()) return "--screenshot-at needs --screenshot FILE.png";
    if (!choice.moment.empty() && run.frames > 0) return "--screenshot-at cannot go with --frames";
    return {};
  });
}

void SetScreenshotMomentChoice(const ScreenshotMomentChoice& choice) { Choice() = choice; }
const ScreenshotMomentChoice& GetScreenshotMomentChoice() { return Choice(); }

struct ScreenshotAtMoment::Backend final : engine::RenderBackend {
  engine::RenderBackend* inner = nullptr;
  std::string path;
  std::string error;
  bool written = false;
  double firstCoinAt = -1;

  void Render(engine::Engine& engine) override {
    if (inner) inner->Render(engine);
    if (written || !error.empty()) return;
    if (!CoinsInFlight(engine)) return;
    const double now = engine::Time::time();
    if (firstCoinAt < 0) firstCoinAt = now;
    if (now - firstCoinAt < kIntoTheFlight) return;
#ifdef VELMORA_HAS_DESKTOP
    // Read before the window swaps its buffers, as the --frames screenshot is.
    if (auto* desktop = dynamic_cast<platform::desktop::DesktopRenderer*>(inner)) {
      int w = 0, h = 0;
      const std::vector<uint8_t> picture = desktop->ReadPicture(&w, &h);
      written = platform::desktop::WritePng(path, picture, w, h, &error);
      if (written) engine::Log::Info("desktop: wrote " + path + " while the coins fly");
    } else {
      error = "no window picture to write to " + path;
    }
#else
    error = "this build has no window to take " + path + " from";
#endif
    engine.application().Quit();
  }
};

ScreenshotAtMoment::ScreenshotAtMoment(engine::Engine& engine, std::string path)
    : engine_(engine), backend_(std::make_unique<Backend>()) {
  backend_->inner = engine.renderBackend();
  backend_->path = std::move(path);
  engine.SetRenderBackend(backend_.get());
}

ScreenshotAtMoment::~ScreenshotAtMoment() {
  if (engine_.renderBackend() == backend_.get()) engine_.SetRenderBackend(backend_->inner);
}

bool ScreenshotAtMoment::Written() const { return backend_->written; }

const std::string& ScreenshotAtMoment::Error() const {
  static const std::string missed = "the moment never came; no screenshot written";
  return backend_->error.empty() && !backend_->written ? missed : backend_->error;
}

}  // namespace velmora_app
