/*
 * Owns the window, the drawing and the sound of a desktop run and drives the engine frame by
 * frame. The order is Open, Attach, Run, Detach, Close, with each step relying on what the one
 * before it made. A pass of Run handles the waiting events, measures the time since the last
 * frame, places the picture, steps the engine and swaps the buffers. Events may set suspended_,
 * which stops the stepping while the loop goes on taking events, so that a resume can be noticed.
 * The vibrator's listener, which moves the nudge, is set when Run starts and removed when it
 * returns.
 */
#include "platform/desktop/DesktopApp.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "platform/desktop/ads/LocalAdScreen.h"
#include "platform/desktop/audio/MixerAudioBackend.h"
#include "platform/desktop/render/DesktopRenderer.h"
#include "platform/desktop/render/FontLibrary.h"
#include "platform/desktop/render/ScreenNudge.h"
#include "platform/desktop/render/TtfTextMeasurer.h"
#include "platform/desktop/services/DesktopVibrator.h"
#include "platform/desktop/window/PointerRouter.h"
#include "platform/desktop/window/Window.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/NullAudioBackend.h"
#include "sdk/platform/ServiceSlot.h"

namespace platform::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// Made here rather than in Open, so it exists for as long as the app and the pointer the
// vibrator's listener holds stays valid.
DesktopApp::DesktopApp() : nudge_(std::make_unique<ScreenNudge>()) {}
DesktopApp::~DesktopApp() {
  StopListeningToVibrator();
  Close();
}

void DesktopApp::ListenToVibrator() {
  // The vibrator is installed with the app's services, after the window.
  auto vibrator =
      std::dynamic_pointer_cast<DesktopVibrator>(Tidekit::Platform::ServiceSlot<Tidekit::Platform::IVibrator>::Get());
  // Kept as a weak pointer: the app does not hold the service alive, and it may go first. With no
  // desktop vibrator installed the run goes on without nudges.
  vibrator_ = vibrator;
  if (!vibrator) return;
  ScreenNudge* nudge = nudge_.get();
  vibrator->SetCueListener([nudge](const VibrationRecord& record) {
    if (record.kind == VibrationRecord::Kind::Cancel)
      nudge->Cancel();
    else
      nudge->Kick(DesktopVibrator::NudgeStrength(record));
  });
}

void DesktopApp::StopListeningToVibrator() {
  if (auto vibrator = vibrator_.lock()) vibrator->SetCueListener(nullptr);
  vibrator_.reset();
}

bool DesktopApp::Open(const RunOptions& options, std::string* error) {
  options_ = options;
  window_ = std::make_unique<Window>();
  // Measured runs draw as fast as they can; a played run follows the display.
  bool vsync = !options.bench && options.screenshotPath.empty();
  if (!window_->Open("Velmora", options.screenWidth, options.screenHeight, vsync, error)) return false;
  // The measurer and the renderer both take the library by reference, so it comes before them and
  // in Close goes after them.
  fonts_ = std::make_unique<FontLibrary>();
  if (!fonts_->ok()) {
    if (error) *error = fonts_->error();
    return false;
  }
  measurer_ = std::make_unique<TtfTextMeasurer>(*fonts_);
  renderer_ = std::make_unique<DesktopRenderer>(*fonts_);
  if (!renderer_->Init(error)) return false;
  std::string audioError;
  mixer_ = MixerAudioBackend::Open(&audioError);
  if (mixer_) {
    // audio_ owns nothing: it points at whichever of mixer_ and nullAudio_ was made.
    audio_ = mixer_.get();
  } else {
    engine::Log::Warning("desktop: " + audioError + "; sound is off");
    nullAudio_ = std::make_unique<engine::NullAudioBackend>();
    audio_ = nullAudio_.get();
  }
  engine::Log::Info("desktop: window " + std::to_string(window_->drawableWidth()) + "x" +
                    std::to_string(window_->drawableHeight()) + ", renderer " + window_->renderer());
  return true;
}

void DesktopApp::Attach(engine::Engine& engine) {
  engine.SetRenderBackend(renderer_.get());
  engine.SetAudioBackend(audio_);
  engine.events().set_textMeasurer(measurer_.get());
  // The router is handed this screen's pointer, so the screen is made first here and dropped last
  // in Detach.
  adScreen_ = std::make_unique<LocalAdScreen>(engine);
  pointer_ = std::make_unique<PointerRouter>(engine.input(), adScreen_.get());
}

void DesktopApp::Detach(engine::Engine& engine) {
  pointer_.reset();
  // Its destructor removes a frame hook from the engine, so this must happen while the engine
  // lives.
  adScreen_.reset();
  engine.SetRenderBackend(nullptr);
  engine.SetAudioBackend(nullptr);
  engine.events().set_textMeasurer(nullptr);
}

// May run twice, by a caller and then by the destructor: resetting empty pointers does nothing.
void DesktopApp::Close() {
  mixer_.reset();
  nullAudio_.reset();
  audio_ = nullptr;
  renderer_.reset();  // GL objects go while the context lives
  measurer_.reset();
  fonts_.reset();
  if (window_) window_->Close();
  window_.reset();
  SDL_Quit();
}

int DesktopApp::Run(engine::Engine& engine, FrameStats* stats, Clock::time_point processStart, std::string* error) {
  const int frames = options_.effectiveFrames();
  // Runs of a set length are measurements or pictures: focus changes (a
  // window manager, or none under Xvfb) must not pause them.
  const bool scripted = frames > 0;
  ListenToVibrator();
  auto last = Clock::now();
  int run = 0;
  while (!engine.application().quitRequested() && (frames == 0 || run < frames)) {
    PumpEvents(engine, scripted);
    // An event just handled may have quit the game; no further frame is stepped then.
    if (engine.application().quitRequested()) break;
    if (suspended_) {
      // With a null event SDL leaves what arrives in the queue, for PumpEvents to take on the next
      // pass. The 100 ms limit lets the loop look at quitRequested even when no event comes.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    const double delta = FrameDelta(last);
    PlaceFrame(delta);
    if (pointer_) pointer_->BeforeFrame();
    auto stepStart = Clock::now();
    engine.Step(delta);
    auto stepEnd = Clock::now();
    ++run;
    // The picture is read before the swap, since the back buffer's content is undefined after it.
    if (!options_.screenshotPath.empty() && run == frames && !WriteScreenshot(error)) {
      StopListeningToVibrator();
      return 1;
    }
    window_->Swap();
    auto swapEnd = Clock::now();
    if (stats) {
      // Step includes the drawing, so that time is moved to the render side: a step of 10 ms with
      // 4 ms of drawing and a 2 ms swap counts as 6 ms of update and 6 ms of render.
      double renderMs = renderer_->lastRenderMs() + Ms(swapEnd - stepEnd);
      stats->AddFrame(Ms(stepEnd - stepStart) - renderer_->lastRenderMs(), renderMs);
      // A window run is being played (by a player or the autoplay bot): the
      // bench only watches its frames and never reloads the scene under it.
      if (run == 1) stats->set_startupMs(Ms(swapEnd - processStart));
    }
  }
  StopListeningToVibrator();
  return 0;
}

void DesktopApp::PumpEvents(engine::Engine& engine, bool scripted) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (scripted && event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED))
      continue;
    HandleEvent(engine, event);
  }
}

double DesktopApp::FrameDelta(Clock::time_point& last) {
  auto now = Clock::now();
  double delta = std::chrono::duration<double>(now - last).count();
  // last still dates from before the pause, so after 30 s away the delta would be 30 s; one
  // ordinary frame stands in for it.
  if (resetFrameTimer_) {
    delta = 1.0 / 60.0;
    resetFrameTimer_ = false;
  }
  last = now;
  return delta;
}

void DesktopApp::PlaceFrame(double delta) {
  const Letterbox& box = window_->letterbox();
  renderer_->set_target(box, window_->drawableWidth(), window_->drawableHeight());
  nudge_->Advance(delta);
  const ScreenNudge::Offset shift = nudge_->offset();
  // The offset is scaled with the picture, then rounded to whole pixels: 3 at scale 1.5 is 4.5 and
  // becomes 5.
  renderer_->set_nudge(static_cast<int>(std::lround(shift.x * box.scale)),
                       static_cast<int>(std::lround(shift.y * box.scale)));
}

bool DesktopApp::WriteScreenshot(std::string* error) {
  int w = 0, h = 0;
  std::vector<uint8_t> picture = renderer_->ReadPicture(&w, &h);
  if (!WritePng(options_.screenshotPath, picture, w, h, error)) return false;
  engine::Log::Info("desktop: wrote " + options_.screenshotPath + " (" + std::to_string(w) + "x" + std::to_string(h) +
                    ")");
  return true;
}

void DesktopApp::HandleEvent(engine::Engine& engine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: CloseWindow(engine); return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: window_->UpdateLetterbox(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: Suspend(engine); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: Resume(engine); break;
        case SDL_WINDOWEVENT_CLOSE: CloseWindow(engine); break;
        default: break;
      }
      return;
    case SDL_KEYDOWN:
      // Escape is the phone's back key; only an ad listens to it.
      if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && adScreen_) adScreen_->Back();
      return;
    default: break;
  }
  if (pointer_)
    pointer_->Handle(
        e, {window_->letterbox(), window_->pixelRatio(), window_->drawableWidth(), window_->drawableHeight()});
}

void DesktopApp::CloseWindow(engine::Engine& engine) {
  // A phone's player leaves the app before it is ended: everything that
  // listens for the background (the re-engagement notifications, the
  // analytics wrappers, the ad manager) hears it first and keeps what it
  // did there.
  Suspend(engine);
  engine.application().Quit();
}

void DesktopApp::Suspend(engine::Engine& engine) {
  // A second focus or minimise event must not move suspendedAt_, or the time away would come out
  // short.
  if (suspended_) return;
  suspended_ = true;
  suspendedAt_ = Clock::now();
  // A finger held when the app goes away is lifted.
  if (pointer_) pointer_->Reset();
  if (mixer_) mixer_->PauseAll(true);
  engine.application().Suspend();
}

void DesktopApp::Resume(engine::Engine& engine) {
  if (!suspended_) return;
  suspended_ = false;
  resetFrameTimer_ = true;
  double away = std::chrono::duration<double>(Clock::now() - suspendedAt_).count();
  if (mixer_) mixer_->PauseAll(false);
  engine.application().Resume(away);
}

}  // namespace platform::desktop
