#pragma once
// DesktopApp: the game on a desktop machine — the window, the renderer, the
// audio and the frame loop that turns SDL events into the engine's input
// and lifecycle:
//  - the mouse is the one finger; touches too (the first finger only);
//    points are converted to the game's screen pixels through the letterbox
//    (PointerRouter);
//  - the local ad network's full-screen ads and banner are drawn over the
//    game (LocalAdScreen); while a full-screen ad is up the pointer goes to
//    it, not to the game, and Escape (the phone's back key) closes it once
//    it may be closed;
//  - minimising or losing focus suspends the application, coming back
//    resumes it with the seconds away, closing the window (or SIGINT/SIGTERM)
//    suspends it first, as a phone does when the player leaves, then quits;
//  - while suspended no frames run; the first frame after resuming has an
//    ordinary delta (the time away is reported by the resume);
//  - each vibration the game makes (through the desktop vibrator service)
//    nudges the picture for a moment (ScreenNudge).
// The game's logical screen keeps the size it was given (540 x 960 unless
// --screen says otherwise); resizing the window only rescales the picture.
#include <chrono>
#include <memory>
#include <string>

#include "platform/headless/FrameStats.h"
#include "platform/headless/RunOptions.h"

namespace engine {
class Engine;
class NullAudioBackend;
class AudioBackend;
}  // namespace engine

union SDL_Event;

namespace platform {
class DesktopVibrator;
}

namespace platform::desktop {

class Window;
class FontLibrary;
class TtfTextMeasurer;
class DesktopRenderer;
class MixerAudioBackend;
class LocalAdScreen;
class PointerRouter;
class ScreenNudge;

class DesktopApp {
 public:
  DesktopApp();
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  /// Opens the window, GL, fonts and audio (the null backend when there is
  /// no audio device). False with `error` set when the window cannot open.
  bool Open(const RunOptions& options, std::string* error);
  /// Plugs the renderer, audio, text measurer and the ad screen into `engine`.
  void Attach(engine::Engine& engine);
  /// Unplugs them (before the engine goes).
  void Detach(engine::Engine& engine);
  /// Runs frames until the window closes, the game quits or the options'
  /// frame count is reached (then writes the screenshot when asked). With
  /// `stats` it times each frame; the scene-reload figure is the headless
  /// bench's, a window run never reloads the scene it plays.
  /// Returns 0, or 1 with `error` set.
  int Run(engine::Engine& engine, FrameStats* stats, std::chrono::steady_clock::time_point processStart,
          std::string* error);
  void Close();
  /// The window's close button: suspend (when not suspended yet), then quit.
  void CloseWindow(engine::Engine& engine);

 private:
  void HandleEvent(engine::Engine& engine, const SDL_Event& event);
  /// The frame's window and input events; a scripted run ignores focus
  /// changes.
  void PumpEvents(engine::Engine& engine, bool scripted);
  /// Seconds since `last` (which moves to now); one 60th after a resume.
  double FrameDelta(std::chrono::steady_clock::time_point& last);
  /// The letterbox and the screen's nudge for the coming frame.
  void PlaceFrame(double delta);
  /// The frame just drawn, to the screenshot path.
  bool WriteScreenshot(std::string* error);
  void Suspend(engine::Engine& engine);
  void Resume(engine::Engine& engine);
  void ListenToVibrator();
  void StopListeningToVibrator();

  RunOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TtfTextMeasurer> measurer_;
  std::unique_ptr<DesktopRenderer> renderer_;
  std::unique_ptr<MixerAudioBackend> mixer_;
  std::unique_ptr<engine::NullAudioBackend> nullAudio_;
  engine::AudioBackend* audio_ = nullptr;
  std::unique_ptr<LocalAdScreen> adScreen_;
  std::unique_ptr<PointerRouter> pointer_;
  std::unique_ptr<ScreenNudge> nudge_;
  std::weak_ptr<DesktopVibrator> vibrator_;
  bool suspended_ = false;
  std::chrono::steady_clock::time_point suspendedAt_;
  bool resetFrameTimer_ = false;
};

}  // namespace platform::desktop
