#pragma once
// Worm (tag "Worm"): its movement is its animation; a free worm changes its
// wriggling pace about once a second of real time.
#include "game/tools/BaseBug.h"

namespace Velmora {

class Worm : public BaseBug {
 public:
  bool SpeedChange = true;

  [[nodiscard]] BugType GetBugType() const override { return BugType::Worm; }
  void Update() override;

 protected:
  [[nodiscard]] const char* TriggerLogLine() const override { return "Worm.Trigger.Tweezers"; }
};

}  // namespace Velmora
