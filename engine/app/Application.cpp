/*
 * Passes the backend's lifecycle calls on to the engine's behaviours, then to the registered
 * listeners. Suspend, Resume and Quit each check and set a flag before anything else, so a
 * repeated call does nothing. Suspend and Quit flush the shared file writer last, so saves handed
 * over by the handlers they have just called are covered too.
 */
#include "engine/app/Application.h"

#include <algorithm>

#include "engine/app/FileWriter.h"
#include "engine/core/Engine.h"

namespace engine {

Application& Application::Current() { return Engine::Current().application(); }

void Application::FlushSavedFiles() {
  if (files::FileWriter* writer = files::FileWriter::SharedIfMade()) writer->Flush();
}

void Application::Notify(const LifecycleEvent& e) {
  // Iterates over a copy because a listener may add or remove listeners while it runs. One removed
  // midway still gets this event; one added waits for the next.
  auto copy = listeners_;
  for (auto& l : copy) l.fn(e);
}

void Application::Suspend() {
  if (suspended_) return;
  suspended_ = true;
  Engine& engine = Engine::Current();
  engine.BroadcastApplicationFocus(false);
  engine.BroadcastApplicationPause(true);
  Notify({LifecycleEvent::Kind::Suspend});
  // A suspended app may be killed without a word: what was saved goes to disk now.
  FlushSavedFiles();
}

void Application::Resume(double secondsAway) {
  if (!suspended_) return;
  suspended_ = false;
  Engine& engine = Engine::Current();
  // Undoes Suspend in reverse: the pause ends before the focus returns.
  engine.BroadcastApplicationPause(false);
  engine.BroadcastApplicationFocus(true);
  Notify({LifecycleEvent::Kind::Resume, secondsAway});
}

void Application::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  Engine::Current().BroadcastApplicationQuit();
  Notify({LifecycleEvent::Kind::Quit});
  FlushSavedFiles();
}

void Application::ChangeOrientation(ScreenOrientation orientation) {
  Engine::Current().screen().orientation = orientation;
  Notify({LifecycleEvent::Kind::OrientationChange, 0, orientation});
}

int Application::AddLifecycleListener(std::function<void(const LifecycleEvent&)> listener) {
  int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Application::RemoveLifecycleListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

}  // namespace engine
