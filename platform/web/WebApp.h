#pragma once
// WebApp: the game in a browser page, the counterpart of the desktop's
// DesktopApp: a WebGL2 context on the page's canvas, the shared renderer
// (the desktop's shaders and draw code) with text from stb_truetype, Web
// Audio through OpenAL, and the page's events turned into the engine's
// input and lifecycle:
//  - one finger (touch) or the mouse is the pointer; points arrive in CSS
//    pixels and are scaled by the canvas's pixel ratio, then go through the
//    letterbox to the game's screen pixels. While a local full-screen ad is
//    up the pointer goes to it, not to the game;
//  - the drawing buffer follows the canvas's CSS size times the device
//    pixel ratio, so the picture is sharp on a phone; with `fillViewport`
//    the game's screen is that buffer (as a phone's screen is its device
//    pixels: the game's canvases match its width, the camera its aspect),
//    so a tall phone shows no bars. A later change of the page's shape
//    (a turn of the phone) letterboxes, as a resized desktop window does;
//  - the first touchend or mousedown resumes the page's audio (browsers
//    keep it suspended until a gesture);
//  - Escape is the phone's back key (only an ad listens to it);
//  - hiding the page (another tab, the home screen) suspends the
//    application and writes the data directory through; showing it
//    resumes it with the seconds away;
//  - frames come from the browser (requestAnimationFrame), never from a
//    loop that blocks the page.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Screen.h"
#include "platform/desktop/window/Letterbox.h"
#include "platform/headless/FrameStats.h"

namespace engine {
class Engine;
class NullAudioBackend;
class AudioBackend;
}  // namespace engine

namespace platform::desktop {
class DesktopRenderer;
class LocalAdScreen;
class ScreenNudge;
}  // namespace platform::desktop

namespace platform::web {

class StbFontLibrary;
class WebAudioBackend;

struct WebAppOptions {
  /// The game's screen in pixels; with `fillViewport`, only where the page
  /// gives the canvas no size.
  int gameWidth = 540, gameHeight = 960;
  /// The game's screen is the canvas's drawing buffer as it is at Open.
  bool fillViewport = true;
  /// Measure the frames and print the "bench:" line after this many; 0: no.
  int benchFrames = 0;
  std::string regularFont = "/fonts/DejaVuSans.ttf";
  std::string boldFont = "/fonts/DejaVuSans-Bold.ttf";
};

class WebApp {
 public:
  WebApp();
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  /// Opens WebGL2 on "#canvas", the fonts and the audio. False with `error`
  /// set when the page cannot draw.
  bool Open(const WebAppOptions& options, std::string* error);
  /// The game's screen chosen at Open, in pixels, and its dots per inch
  /// (a phone's 160 per CSS pixel ratio).
  [[nodiscard]] int gameWidth() const { return options_.gameWidth; }
  [[nodiscard]] int gameHeight() const { return options_.gameHeight; }
  [[nodiscard]] float gameDpi() const { return gameDpi_; }
  /// Plugs the renderer, audio, text measurer and the ad screen into `engine`.
  void Attach(engine::Engine& engine);
  /// Starts the browser's frames; `ended` runs once when the game quits.
  void Run(engine::Engine& engine, std::chrono::steady_clock::time_point processStart, std::function<void()> ended);

  /// The game's safe area for page insets in CSS pixels, in game pixels.
  [[nodiscard]] engine::Rect SafeAreaFor(double top, double right, double bottom, double left) const;

  // Page events (called from the html5 callbacks).
  void PointerDown(double cssX, double cssY, bool finger, long long id);
  void PointerMove(double cssX, double cssY, bool finger, long long id);
  void PointerUp(double cssX, double cssY, bool finger, long long id);
  void VisibilityChanged(bool hidden);
  /// The phone's back key (Escape): closes a full-screen ad once it may be.
  void Back();

 private:
  void Frame();
  void FitCanvas();
  void PrintBench();
  [[nodiscard]] desktop::Letterbox::Point ToGame(double cssX, double cssY) const;
  [[nodiscard]] bool Covered() const;
  void Suspend();
  void Resume();
  static void FrameThunk(void* self);

  WebAppOptions options_;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<StbFontLibrary> fonts_;
  std::unique_ptr<desktop::DesktopRenderer> renderer_;
  std::unique_ptr<WebAudioBackend> audio_;
  std::unique_ptr<engine::NullAudioBackend> nullAudio_;
  std::unique_ptr<desktop::LocalAdScreen> adScreen_;
  std::unique_ptr<desktop::ScreenNudge> nudge_;
  int context_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  double cssWidth_ = 0, cssHeight_ = 0;
  float gameDpi_ = 320;
  desktop::Letterbox box_;
  // The pointer: who holds it and whether the press went to the ad screen.
  enum class Holder { None, Mouse, Finger };
  Holder holder_ = Holder::None;
  long long fingerId_ = -1;
  bool toCover_ = false;
  engine::Vector2 last_{0};
  bool suspended_ = false;
  double suspendedAtMs_ = 0;
  double lastFrameMs_ = 0;
  bool resetFrameTimer_ = true;
  int frames_ = 0;
  bool benchPrinted_ = false;
  FrameStats stats_;
  std::chrono::steady_clock::time_point processStart_;
  std::function<void()> ended_;
  bool endedCalled_ = false;
};

}  // namespace platform::web
