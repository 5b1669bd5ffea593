#pragma once
// ToolsBuilder: the tool controller, its six tools with their skins and
// colliders, the steering marker, and the lamp mounts. Adds "Earpick" (the
// controller's object) to the scene context's objects and wires the game
// master's reference to the controller.
//
// The tools hang under the controller's object, which faces down the canal,
// so its entrance (moved back, then slid in) brings the tool in from
// outside the ear. Each tool's frame is the ear camera's: z down the canal,
// y up the screen. The cutter, the drill and the tweezers have their
// contact point at their origin, where the start cursor's tip point is; the
// laser and the spray hang above the ear and reach down along −y; the swab
// stands in front of the steering surface and reaches past it along z.
#include "engine/math/Math.h"

namespace Velmora {

struct SceneContext;

struct ToolsLayout {
  /// Screen fractions of the laser's and the spray's pivot.
  static constexpr float HangingU = 0.5f;
  static constexpr float HangingV = 0.74f;
  /// Length of the laser's beam and of the spray's stream (down from the pivot).
  static constexpr float BeamLength = 2.9f;
  static constexpr float SprayLength = 2.9f;
  /// The swab's origin in front of the steering surface, and its tip's
  /// distance along its z.
  static constexpr float SwabStandOff = 2.0f;
  static constexpr float SwabTipDistance = 2.0f + 1.6f;  // SwabStandOff + EarLayout::TipDepth
  /// Where the cursor starts (the reset position).
  static constexpr float StartU = 0.5f;
  static constexpr float StartV = 0.25f;
};

class ToolsBuilder {
 public:
  static void Build(SceneContext& context);
};

}  // namespace Velmora
