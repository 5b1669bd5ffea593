#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::current() { return Engine::Current().events(); }

const TextMeasurer& EventSystem::textMeasurer() const {
  static const MonospaceTextMeasurer fallback;
  return measurer_ ? *measurer_ : fallback;
}

void EventSystem::Process() {}

Button* EventSystem::pressedButton() const { return pressedButton_.get(); }

}  // namespace engine
