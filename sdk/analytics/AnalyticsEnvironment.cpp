/*
 * Asks the current engine's application on each call and caches nothing. With no engine, the
 * platform and editor checks answer false, while the debug check falls back to the built flavour.
 */
#include "sdk/analytics/AnalyticsEnvironment.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"

namespace Tidekit::Analytics {

bool IsDebugBuild() {
  if (auto* e = engine::Engine::CurrentOrNull()) return e->application().isDevelopmentBuild();
  return engine::kBuiltFlavour == engine::BuildFlavour::Development;
}

bool IsAndroid() {
  auto* e = engine::Engine::CurrentOrNull();
  return e && e->application().platform == engine::RuntimePlatform::Android;
}

bool IsEditor() {
  auto* e = engine::Engine::CurrentOrNull();
  return e && e->application().isEditor;
}

}  // namespace Tidekit::Analytics
