#pragma once
// BreakableWax: what a lump of hard wax and a piece of gold ore share. Each
// drill hit shows the next break stage with a burst of debris, shakes the
// camera a little and freezes the drag for two frames; the hit after the
// last stage takes the lump out of the stage. A drill resting on the lump
// keeps hitting at the shake's pace, since contact is also handled while
// the volumes stay together.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Velmora {

class BreakableWax : public engine::Behaviour {
 public:
  /// Seconds after the tiny shake before the lump takes the next hit.
  static constexpr float HitPauseSeconds = 1.0f / 12.0f;

  /// Break stages, one shown at a time; 0 is the whole lump.
  std::vector<engine::Ref<engine::GameObject>> _BreakStages;
  /// The debris template, placed where debris should appear.
  engine::Ref<engine::GameObject> _DebrisEffect;
  int ViewObjectIndex = 0;
  bool _IsGet = false;
  bool NoTrigger = false;

  void BreakTrigger(engine::Collider& other);
  void UpdateView();
  void ShakeCamera();

  void OnTriggerEnter(engine::Collider& other) override { BreakTrigger(other); }
  void OnTriggerStay(engine::Collider& other) override { BreakTrigger(other); }

 protected:
  [[nodiscard]] virtual bool IsGoldOre() const = 0;
  /// A hit that left a stage showing / the last hit.
  virtual void OnStageShown() {}
  virtual void OnGone() {}
};

}  // namespace Velmora
