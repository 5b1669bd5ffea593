/*
 * Runs the game in a canvas: it creates the WebGL2 context, fonts, renderer and audio, turns
 * browser events into game input and steps the engine once per animation frame. Open comes first,
 * then Attach, which connects the engine, then Run, which starts the frame callback. A press goes
 * either to the game or to the ad screen over it, and holder_, fingerId_ and toCover_ remember who
 * owns it until release. Hiding the page suspends the game and saves its data; showing it again
 * resumes with the time spent away.
 */
#include "platform/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "platform/desktop/ads/LocalAdScreen.h"
#include "platform/desktop/render/DesktopRenderer.h"
#include "platform/desktop/render/ScreenNudge.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/web/StbFontLibrary.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebStorage.h"

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";

WebApp* AppOf(void* user) { return static_cast<WebApp*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebApp* app = AppOf(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list can also hold fingers that did not change in this event; passing those on would
    // repeat their presses or moves.
    if (!t.isChanged) continue;
    const double x = t.targetX, y = t.targetY;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) app->PointerDown(x, y, true, t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) app->PointerMove(x, y, true, t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      app->PointerUp(x, y, true, t.identifier);
  }
  // A touchend is a gesture that may start the page's audio.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) WebAudioBackend::Unlock();
  // Handled: no emulated mouse events, no scrolling or zooming of the page.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebApp* app = AppOf(user);
  // Only the main button presses and releases. Moves are exempt from the check, because their
  // `button` field does not name a pressed button.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const double x = e->targetX, y = e->targetY;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    WebAudioBackend::Unlock();
    app->PointerDown(x, y, false, 0);
  }
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) app->PointerMove(x, y, false, 0);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) app->PointerUp(x, y, false, 0);
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  // A key press is a gesture too; Escape is the phone's back key.
  WebAudioBackend::Unlock();
  if (std::string_view(e->key) == "Escape") AppOf(user)->Back();
  // False leaves the key's default action to the browser, so its shortcuts keep working.
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  AppOf(user)->VisibilityChanged(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

WebApp::WebApp() : nudge_(std::make_unique<desktop::ScreenNudge>()) {}

WebApp::~WebApp() {
  // The renderer goes before the WebGL context it was initialised on, and that context is
  // destroyed last.
  adScreen_.reset();
  renderer_.reset();
  audio_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebApp::Open(const WebAppOptions& options, std::string* error) {
  // The copy is kept because the game size may be replaced below, and later calls read it from
  // options_.
  options_ = options;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;
  // The page's screenshots read the canvas after the frame was shown.
  attrs.preserveDrawingBuffer = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  // Failures come back as zero or a negative error code, not as an exception.
  if (context <= 0) {
    if (error) *error = "this browser gives no WebGL2 context";
    return false;
  }
  context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  const double ratio = emscripten_get_device_pixel_ratio();
  // 160 dpi is Android's density for one pixel per unit, so a pixel ratio of 2 gives 320.
  gameDpi_ = static_cast<float>(160.0 * (ratio > 0 ? ratio : 1.0));
  if (options_.fillViewport) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    // A canvas that is not laid out yet reports no size; the game size from the options then
    // stands.
    if (cssW >= 1 && cssH >= 1) {
      // The sides a desktop's --screen takes.
      options_.gameWidth = std::clamp(static_cast<int>(std::lround(cssW * ratio)), 64, 8192);
      options_.gameHeight = std::clamp(static_cast<int>(std::lround(cssH * ratio)), 64, 8192);
    }
  }
  // The game size must be final by now: FitCanvas builds the letterbox from it and rebuilds it
  // only when the canvas size changes.
  FitCanvas();
  fonts_ = std::make_unique<StbFontLibrary>(options.regularFont, options.boldFont);
  if (!fonts_->ok()) {
    if (error) *error = fonts_->error();
    return false;
  }
  // The renderer is given a reference to the fonts, so fonts_ has to exist first and stay alive as
  // long as the renderer.
  renderer_ = std::make_unique<desktop::DesktopRenderer>(*fonts_);
  if (!renderer_->Init(error)) return false;
  std::string audioError;
  audio_ = WebAudioBackend::Open(&audioError);
  if (!audio_) {
    // Missing audio does not fail Open; the game runs on with a silent backend.
    engine::Log::Warning("web: " + audioError + "; sound is off");
    nullAudio_ = std::make_unique<engine::NullAudioBackend>();
  }
  // Handlers are registered only after everything that can fail, so a failed Open leaves none
  // behind. They carry `this`, so the object must stay at its address. Events that arrive before
  // Attach find engine_ null and do nothing.
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
  // A release outside the canvas still ends the drag.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  engine::Log::Info("web: canvas " + std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) +
                    " at pixel ratio " + std::to_string(ratio) + ", game screen " + std::to_string(options_.gameWidth) +
                    "x" + std::to_string(options_.gameHeight));
  return true;
}

// Needs a successful Open. The engine gets plain pointers to the renderer, audio backend and
// fonts, while this object keeps ownership, so it must outlive the engine's use of them.
void WebApp::Attach(engine::Engine& engine) {
  engine_ = &engine;
  engine.SetRenderBackend(renderer_.get());
  engine.SetAudioBackend(audio_ ? static_cast<engine::AudioBackend*>(audio_.get()) : nullAudio_.get());
  engine.events().set_textMeasurer(fonts_.get());
  adScreen_ = std::make_unique<desktop::LocalAdScreen>(engine);
}

void WebApp::FitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  // Without a laid-out size the game size stands in, which keeps the later divisions away from
  // zero.
  if (cssW <= 0 || cssH <= 0) {
    cssW = options_.gameWidth;
    cssH = options_.gameHeight;
  }
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  // Setting a canvas's size clears it, even to the same values, so it is done only on a real
  // change. This runs on each active frame and so also catches window resizes and zooming.
  if (w != drawableWidth_ || h != drawableHeight_) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    drawableWidth_ = w;
    drawableHeight_ = h;
    box_ = desktop::Letterbox::Fit(w, h, options_.gameWidth, options_.gameHeight);
  }
  cssWidth_ = cssW;
  cssHeight_ = cssH;
}

// Gives the part of the game screen clear of the insets, with y counted from the bottom. A top
// inset of 44 CSS pixels at ratio 3 is 132 drawable pixels; a letterbox bar of 30 leaves 102,
// which at scale 1.5 is 68 game pixels. An inset smaller than its bar costs nothing.
engine::Rect WebApp::SafeAreaFor(double top, double right, double bottom, double left) const {
  // CSS pixels to drawable pixels, then to game pixels; the bars of the
  // letterbox already keep part of an inset clear.
  const double toDrawable = cssWidth_ > 0 ? drawableWidth_ / cssWidth_ : 1.0;
  auto inGame = [&](double css, int bar) {
    return static_cast<float>(std::max(0.0, css * toDrawable - bar) / box_.scale);
  };
  const int barX = box_.x, barY = box_.y;
  const float l = inGame(left, barX), r = inGame(right, barX);
  const float b = inGame(bottom, barY), t = inGame(top, barY);
  engine::Rect rect;
  rect.x = l;
  rect.y = b;
  rect.width = std::max(0.0f, static_cast<float>(options_.gameWidth) - l - r);
  rect.height = std::max(0.0f, static_cast<float>(options_.gameHeight) - b - t);
  return rect;
}

desktop::Letterbox::Point WebApp::ToGame(double cssX, double cssY) const {
  // Each axis has its own factor, because the drawable sides are rounded separately and may differ
  // slightly from the pixel ratio.
  const double sx = cssWidth_ > 0 ? drawableWidth_ / cssWidth_ : 1.0;
  const double sy = cssHeight_ > 0 ? drawableHeight_ / cssHeight_ : 1.0;
  return box_.ToGame({static_cast<float>(cssX * sx), static_cast<float>(cssY * sy)}, drawableHeight_);
}

bool WebApp::Covered() const { return adScreen_ && adScreen_->Covering(); }

void WebApp::PointerDown(double x, double y, bool finger, long long id) {
  // One pointer at a time: while one holds the screen, further fingers and the mouse are ignored
  // until it is released.
  if (!engine_ || suspended_ || holder_ != Holder::None) return;
  const desktop::Letterbox::Point p = ToGame(x, y);
  // Presses on the letterbox bars start nothing. Moves and releases are not tested this way, so a
  // drag may leave the game area and still end properly.
  if (!p.inside) return;
  holder_ = finger ? Holder::Finger : Holder::Mouse;
  fingerId_ = finger ? id : -1;
  last_ = p.game;
  // The receiver is settled at the press, so an ad that closes under the finger does not pass the
  // rest of the gesture to the game.
  toCover_ = Covered();
  if (toCover_)
    adScreen_->PointerDown(p.game);
  else
    engine_->input().PushDown(p.game);
}

void WebApp::PointerMove(double x, double y, bool finger, long long id) {
  if (!engine_ || suspended_) return;
  if (finger && (holder_ != Holder::Finger || id != fingerId_)) return;
  // A mouse may move without a button held, which the game sees as hovering, but not while a
  // finger holds the screen.
  if (!finger && holder_ == Holder::Finger) return;
  // A press that went to the ad stays there until it is lifted.
  last_ = ToGame(x, y).game;
  // During a press the stored receiver decides; while hovering, whether an ad covers the screen
  // right now. The ad screen gets no moves.
  if (holder_ != Holder::None ? toCover_ : Covered()) return;
  engine_->input().PushMove(last_);
}

void WebApp::PointerUp(double x, double y, bool finger, long long id) {
  // Only the pointer that made the press can end it. Suspend clears the holder, so a release that
  // arrives after it is ignored here.
  if (!engine_ || holder_ != (finger ? Holder::Finger : Holder::Mouse)) return;
  if (finger && id != fingerId_) return;
  const engine::Vector2 game = ToGame(x, y).game;
  if (toCover_)
    adScreen_->PointerUp(game);
  else
    engine_->input().PushUp(game);
  holder_ = Holder::None;
  fingerId_ = -1;
  toCover_ = false;
}

void WebApp::Back() {
  if (adScreen_ && !suspended_) adScreen_->Back();
}

void WebApp::VisibilityChanged(bool hidden) {
  if (hidden)
    Suspend();
  else
    Resume();
}

void WebApp::Suspend() {
  // A second hide without a show between them does nothing, which keeps the first time stamp.
  if (suspended_ || !engine_) return;
  suspended_ = true;
  suspendedAtMs_ = emscripten_get_now();
  // A held press is dropped by resetting the input, since its release may never reach a hidden
  // page.
  if (holder_ != Holder::None) engine_->input().Reset();
  holder_ = Holder::None;
  toCover_ = false;
  if (audio_) audio_->PauseAll(true);
  // Everything that listens for the background saves what it keeps; then
  // the data directory goes to IndexedDB before the page may be frozen.
  engine_->application().Suspend();
  WebStorage::PersistNow();
}

void WebApp::Resume() {
  if (!suspended_ || !engine_) return;
  suspended_ = false;
  // The next frame must not count the time away as game time; the application is told of it
  // separately below.
  resetFrameTimer_ = true;
  if (audio_) audio_->PauseAll(false);
  // Milliseconds become seconds: 12000 ms in the background are passed on as 12.0.
  engine_->application().Resume((emscripten_get_now() - suspendedAtMs_) / 1000.0);
}

void WebApp::Run(engine::Engine& engine, std::chrono::steady_clock::time_point processStart,
                 std::function<void()> ended) {
  engine_ = &engine;
  processStart_ = processStart;
  ended_ = std::move(ended);
  // A rate of 0 follows the browser's animation frames, and EM_FALSE makes this call return at
  // once. The engine and this object must therefore outlive the caller's scope, as frames come
  // later.
  emscripten_set_main_loop_arg(&WebApp::FrameThunk, this, 0, EM_FALSE);
}

void WebApp::FrameThunk(void* self) { static_cast<WebApp*>(self)->Frame(); }

void WebApp::Frame() {
  if (!engine_) return;
  // The quit test comes before the suspended one, so a quit asked for while suspended still ends
  // the run.
  if (engine_->application().quitRequested()) {
    emscripten_cancel_main_loop();
    if (!endedCalled_) {
      endedCalled_ = true;
      // A run that ends before its bench frame reports the frames it had.
      if (options_.benchFrames > 0) PrintBench();
      WebStorage::PersistNow();
      // The callback comes last, after the bench line and the request to store the data, and runs
      // only once.
      if (ended_) ended_();
    }
    return;
  }
  if (suspended_) return;
  const double now = emscripten_get_now();
  double delta = (now - lastFrameMs_) / 1000.0;
  if (resetFrameTimer_) {
    // The first frame after a resume counts as an ordinary 60 Hz frame.
    delta = 1.0 / 60.0;
    resetFrameTimer_ = false;
  }
  // A tab that was throttled does not make the game leap.
  delta = std::min(delta, 0.25);
  lastFrameMs_ = now;
  // The size is settled before the renderer gets its target, so a resize takes effect within the
  // same frame.
  FitCanvas();
  renderer_->set_target(box_, drawableWidth_, drawableHeight_);
  nudge_->Advance(delta);
  const desktop::ScreenNudge::Offset shift = nudge_->offset();
  // The offset is in game pixels: 4 at scale 1.5 moves the picture by 6 drawable pixels.
  renderer_->set_nudge(static_cast<int>(std::lround(shift.x * box_.scale)),
                       static_cast<int>(std::lround(shift.y * box_.scale)));
  // A finger held on the game when an ad comes up is lifted there.
  if (holder_ != Holder::None && !toCover_ && Covered()) {
    // This comes before Step so that the game has the release in its queue when it runs. The press
    // then belongs to the ad screen, which gets the real release later.
    engine_->input().PushUp(last_);
    toCover_ = true;
  }
  if (audio_) audio_->Pump();
  const double stepStart = emscripten_get_now();
  engine_->Step(delta);
  const double stepEnd = emscripten_get_now();
  ++frames_;
  if (options_.benchFrames > 0) {
    // Rendering happens inside Step, so its time is taken off: a step of 9 ms with 4 ms of
    // rendering counts as 5 and 4.
    stats_.AddFrame(stepEnd - stepStart - renderer_->lastRenderMs(), renderer_->lastRenderMs());
    if (frames_ == 1)
      stats_.set_startupMs(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart_).count());
    // Reaching the frame count prints the line but does not stop the run.
    if (frames_ == options_.benchFrames) PrintBench();
  }
}

void WebApp::PrintBench() {
  // Both the frame count and the end of the run can ask for the line; the flag keeps it to one.
  if (benchPrinted_) return;
  benchPrinted_ = true;
  // The page's memory stands in for the desktop's resident set.
  const double heapMb = static_cast<double>(EM_ASM_DOUBLE({ return HEAP8.length; })) / (1024.0 * 1024.0);
  std::printf("%s\n", stats_.BenchLine(heapMb).c_str());
  std::fflush(stdout);
}

}  // namespace platform::web
