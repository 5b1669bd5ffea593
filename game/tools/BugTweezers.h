#pragma once
// BugTweezers: the tool of bug steps. On a catch the shown skin reaches for
// the bug, closes its jaws, takes the bug and draws back; one bug per trip.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/tools/ToolBehaviour.h"

namespace Velmora {

class BaseBug;

class BugTweezers : public ToolBehaviour {
 public:
  static constexpr float OpenSeconds = 0.5f;
  static constexpr float CloseSeconds = 0.125f;

  std::vector<engine::Ref<engine::GameObject>> _TweezersLs;
  std::vector<engine::Ref<engine::GameObject>> _TweezersRs;
  engine::Ref<engine::GameObject> CatchPointObject;
  engine::Ref<BaseBug> CatchedBug;
  bool Updatable = true;

  // Jaw poses of skin 0, local to each jaw.
  static inline const engine::Vector3 OpenLocalPositionL{0, 0.034f, 0.0018f};
  static inline const engine::Vector3 OpenLocalRotationL{1, 0, 0};
  static inline const engine::Vector3 OpenLocalPositionR{0, 0.034f, -0.0018f};
  static inline const engine::Vector3 OpenLocalRotationR{-1, 0, 0};
  static inline const engine::Vector3 CloseLocalPositionL{0, 0.034f, 0.0016f};
  static inline const engine::Vector3 CloseLocalRotationL{2.5f, 0, 0};
  static inline const engine::Vector3 CloseLocalPositionR{0, 0.034f, -0.0016f};
  static inline const engine::Vector3 CloseLocalRotationR{-2.5f, 0, 0};

  /// The shown skin object: the part that reaches for the bug.
  [[nodiscard]] engine::GameObject* MoveCatchObject() const;
  [[nodiscard]] engine::GameObject* TweezersL() const;
  [[nodiscard]] engine::GameObject* TweezersR() const;

  engine::Sequence Open();
  engine::Sequence Close();
  /// Reach, close, take the bug, wait, draw back (about 1.1 s).
  engine::Sequence Catch(BaseBug& bug);
  [[nodiscard]] StageType GetStageType() const override { return StageType::BugTweezers; }
  void UpdateStop() override { Updatable = false; }

  /// Opens the jaws when Updatable.
  void Awake() override;

 protected:
  void AfterSetSkin() override { Open(); }

 private:
  engine::Sequence Jaws(bool open, float seconds);
};

}  // namespace Velmora
