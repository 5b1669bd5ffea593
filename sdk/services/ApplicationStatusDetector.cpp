/*
 * Turns the engine's pause and quit messages into SDK events and polls for device turns. Suspend
 * and Resume are paired through isSuspended: a repeated message raises nothing, and a resume
 * counts only after a suspend. The orientation watch is a routine started at initialization, and
 * only when more than one orientation is allowed.
 */
#include "sdk/services/ApplicationStatusDetector.h"

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "sdk/platform/ServiceSlot.h"

namespace Tidekit {
namespace {

using Platform::DeviceOrientation;

// Lying flat or unknown says nothing about which way the screen is turned, so the watch ignores
// those readings.
bool IsRealOrientation(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight: return true;
    case DeviceOrientation::Unknown:
    case DeviceOrientation::FaceUp:
    case DeviceOrientation::FaceDown: return false;
  }
  return false;
}

DeviceOrientation FromScreen(engine::ScreenOrientation o) {
  switch (o) {
    case engine::ScreenOrientation::Portrait: return DeviceOrientation::Portrait;
    case engine::ScreenOrientation::PortraitUpsideDown: return DeviceOrientation::PortraitUpsideDown;
    case engine::ScreenOrientation::LandscapeLeft: return DeviceOrientation::LandscapeLeft;
    case engine::ScreenOrientation::LandscapeRight: return DeviceOrientation::LandscapeRight;
  }
  return DeviceOrientation::Unknown;
}

}  // namespace

bool ApplicationStatusDetector::HasNetworkConnection() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e && e->application().internetReachability != engine::NetworkReachability::NotReachable;
}

DeviceOrientation ApplicationStatusDetector::CurrentOrientation() {
  // The device service, when installed, takes precedence; the screen's orientation is the
  // fallback.
  if (auto device = Platform::ServiceSlot<Platform::IDeviceInfo>::Get()) return device->Orientation();
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? FromScreen(e->screen().orientation) : DeviceOrientation::Unknown;
}

void ApplicationStatusDetector::InitValidly() {
  DontDestroyOnLoad();
  // The settings are counted once here, so changing them later neither starts nor stops the watch.
  if (autorotate.count() > 1) watching_ = StartRoutine(WatchOrientation());
}

engine::Routine ApplicationStatusDetector::WatchOrientation() {
  DeviceOrientation remembered = CurrentOrientation();
  while (true) {
    co_yield engine::Wait::Seconds(kOrientationWatchSeconds);
    DeviceOrientation now = CurrentOrientation();
    // Started face up or down: the first real orientation is the start.
    if (!IsRealOrientation(remembered)) {
      if (IsRealOrientation(now)) remembered = now;
      continue;
    }
    // Flat readings leave the remembered value alone: Portrait, FaceUp, Portrait raises nothing,
    // while Portrait, FaceUp, LandscapeLeft raises one event with LandscapeLeft.
    if (IsRealOrientation(remembered) && IsRealOrientation(now) && remembered != now) {
      OnChangeOrientation.Invoke(now);
      remembered = now;
    }
  }
}

void ApplicationStatusDetector::Suspend() {
  if (isSuspended) return;
  isSuspended = true;
  suspendedDateTime = engine::Engine::Current().clock().Now();
  OnSuspend.Invoke();
}

void ApplicationStatusDetector::Resume() {
  if (!isSuspended) return;
  // Cleared before the event, so listeners already see the app as resumed. Suspended at 12:00:00
  // and resumed at 12:05:00, they receive 300.
  isSuspended = false;
  double away = engine::Engine::Current().clock().Now().SecondsSince(suspendedDateTime);
  OnResume.Invoke(away);
}

void ApplicationStatusDetector::Quit() { OnQuit.Invoke(); }

void ApplicationStatusDetector::OnApplicationPause(bool paused) {
  if (paused) {
    Suspend();
  } else {
    Resume();
  }
}

void ApplicationStatusDetector::OnApplicationQuit() { Quit(); }

}  // namespace Tidekit
