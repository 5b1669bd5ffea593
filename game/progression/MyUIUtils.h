#pragma once
// MyUIUtils: the animations every reward button and several screens share —
// the fade-in of a canvas group, three endless attention pulses and the
// pointing hands' beat, and the
// placement of an element against the left or right edge of the screen.
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace Velmora {

struct MyUIUtils {
  /// How much bigger a pulse makes its element at its strongest.
  static constexpr float StrongScale = 1.2f;

  /// Sets the group's alpha to 0 and returns a sequence fading it to 1 over
  /// `duration`, ease InQuart.
  static engine::Sequence FadeIn(engine::CanvasGroup& canvasGroup, float duration);

  // Endless pulses, run as a routine of the component that starts them
  // (`behaviour.StartRoutine(MyUIUtils::ShowStrong(transform()))`). Each
  // reads the local scale once, when it starts, as its base. When the
  // routine stops (its component disabled or destroyed) the element goes
  // back to its base scale, so a later pulse starts from the same base.
  /// Grow over 1.5 s, then shrink over 1.5 s (period 3 s), linear.
  static engine::Routine ShowStrong(engine::Transform& transform);
  /// Grow over 0.3 s, a second later shrink over 0.3 s (period 2 s), linear.
  static engine::Routine ShowStrongTypeB(engine::Transform& transform);
  /// A quick beat every 1.3 s: grow 0.125 s (OutCirc), shrink 0.175 s (linear).
  static engine::Routine ShowStrongTypeC(engine::Transform& transform);

  /// The beat of a pointing hand for as long as `running` stays true: grow
  /// to StrongScale times `base` over 0.25 s, hold 0.25 s, shrink back over
  /// 0.25 s, hold 0.25 s (period 1 s), linear. `running` is a flag of the
  /// component that runs the routine; that component puts the hand back to
  /// `base` when it stops the beat (a beat cut short leaves it part-grown).
  static engine::Routine HandPulse(engine::Ref<engine::Transform> hand, engine::Vector3 base, const bool& running);

  /// Puts the element's centre half its width in from the screen's right
  /// edge (its right side on the edge); height unchanged.
  static void SetRightSidePosition(engine::Transform& target);
  /// Puts the element's left side on the screen's left edge.
  static void SetLeftSidePosition(engine::Transform& target);
};

}  // namespace Velmora
