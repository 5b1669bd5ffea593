/*
 * Hands out the one scene object that the ad manager's routines run on, creating it when the
 * stored reference is empty and keeping it across scene loads.
 */
#include "sdk/ads/AdManagerRunner.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "sdk/core/ProcessStatics.h"

namespace Tidekit::Ads {
namespace {
engine::Ref<AdManagerRunner> gRunner;
}

AdManagerRunner& AdManagerRunner::Ensure() {
  if (auto* r = gRunner.get()) return *r;
  // The static's initializer runs once, so creating the runner again doesn't register a second
  // reset.
  static const bool registered = [] {
    ProcessStatics::Register(&gRunner, [] { gRunner = nullptr; });
    return true;
  }();
  (void)registered;
  auto& go = engine::GameObject::Create(std::string(ObjectName));
  engine::DontDestroyOnLoad(go);
  auto& runner = go.AddComponent<AdManagerRunner>();
  gRunner = &runner;
  return runner;
}

}  // namespace Tidekit::Ads
