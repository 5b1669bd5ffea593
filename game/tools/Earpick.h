#pragma once
// Earpick: the tool controller of the game. It owns the six tools, shows the
// one the current tool step needs, turns the one-finger drag into motion of
// that tool inside the ear (a virtual cursor that follows the finger's
// movement inside the step's rectangle; the tool follows the point where the
// cursor's ray meets the drag surface, one frame behind), asks twice a
// second whether the step is clean, and then runs the step hand-over: the
// pull-out, the interstitial gate, the trophy on the tray and the next step,
// the next ear or the clear.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/CycleTimer.h"
#include "game/core/GameTypes.h"
#include "game/tools/ToolPositions.h"

namespace engine {
class Camera;
class GameObject;
class Light;
}  // namespace engine

namespace Velmora {

class BugTweezers;
class GameMaster;
class CottonSwab;
class Disinfect;
class DrillTool;
class EarHairCutter;
class LaserTherapyTool;
class Stage;
class StageScreenRate;
class IToolSkin;
class SkipUI;
class StageProgressUI;
class TutorialFinger;

class Earpick : public engine::Behaviour {
 public:
  static constexpr float ClearCheckSeconds = 0.5f;

  // ---- Scene fields ----
  /// Placed each frame where the cursor's ray meets the drag surface.
  engine::Ref<engine::GameObject> RayHitPositionView;
  /// The tool that moves now.
  engine::Ref<engine::GameObject> MoveObject;
  engine::Ref<Velmora::CottonSwab> CottonSwab;
  engine::Ref<Velmora::LaserTherapyTool> LaserTherapyTool;
  engine::Ref<Velmora::EarHairCutter> EarHairCutter;
  engine::Ref<Velmora::DrillTool> DrillTool;
  engine::Ref<Velmora::BugTweezers> BugTweezers;
  engine::Ref<Velmora::Disinfect> Disinfect;
  float OutOfEarBorderPositionZ = -4;
  float AutoOutBorderPositionZ = 35;
  float AutoOutSpeed = 10;

  // ---- State ----
  /// The virtual cursor in screen pixels (z 0).
  engine::Vector3 MovePosition{0};
  engine::Ref<engine::Camera> mainCamera;
  /// The current tool step is finished; the hand-over runs.
  bool getFlag = false;
  /// Tool steps finished in the current ear.
  int check = 0;
  /// Neither the clear check nor the drag runs.
  bool NotMoveFlag = false;
  engine::Vector3 InputPosition{0};
  /// The pointer of the previous drag frame; zero for none.
  engine::Vector2 DragStartPos2D{0};
  /// The marker's position before its last move; zero for none.
  engine::Vector3 RayHitPositionCache{0};
  bool ClearCheckFlag = false;
  CycleTimer ClearCheckCycle{ClearCheckSeconds};
  /// Coming frames in which touch input is ignored (the drill's hits).
  /// Frames of 1/60 s: the pause lasts as long at any frame rate.
  int FrameStop = 0;
  static constexpr double FrameStopFrameSeconds = 1.0 / 60;
  engine::Vector3 DefaultBugTweezersPosition{0};
  engine::Quaternion DefaultLaserLocalRotation{1, 0, 0, 0};
  engine::Quaternion DefaultDisinfectLocalRotation{1, 0, 0, 0};
  bool BeginToolClearInterstitialed = false;
  bool EndToolClearInterstitialed = false;
  bool UseMiniConfetti = true;
  Velmora::ToolPositions ToolPositions = Velmora::ToolPositions::Create();

  // ---- Read-only properties ----
  [[nodiscard]] Velmora::Stage* Stage() const;
  [[nodiscard]] bool IsClear() const;
  [[nodiscard]] Velmora::StageScreenRate* StageScreenRate() const;
  [[nodiscard]] engine::Light* PointLight() const;
  /// Between the moving tool and the marker (the debug overlay shows it).
  [[nodiscard]] float Distance() const;
  [[nodiscard]] bool GetFlag() const { return getFlag; }

  // ---- Operations ----
  void SetupEarTool(StageType stageType);
  void HideAllTools();
  void ResetToolPosition(engine::GameObject& toolObject);
  void ResetMovePosition();
  void CheckMovePosition();
  engine::Vector2 GetMousePosition2D();
  engine::Sequence FadeIn();
  /// Moves the controller's object back by `backParam` along its forward,
  /// then to `pos` in 0.75 s, linear.
  engine::Sequence FadeIn(const engine::Vector3& pos, float backParam);
  void SetNotMove() { NotMoveFlag = true; }
  void SetMove() { NotMoveFlag = false; }
  void SetGetFlagForBugTweezers() { getFlag = true; }
  void SetToolSkin();
  void ToolNextSkin();
  /// Lays the cotton swab (with its flakes) on the tray.
  void SetTrayCottonSwab(engine::GameObject& toolObject);
  /// The tool object of a stage type (null for Pick, None and Coin).
  [[nodiscard]] engine::GameObject* ToolObject(StageType stageType) const;

  void Start() override;
  void Update() override;

 private:
  /// Game time counted against FrameStop's frames.
  double frameStopElapsed_ = 0;
  /// The step hand-over, once per frame while getFlag is set. True when the
  /// frame ends here; false when the tool is still deep and the drag goes on.
  bool ToolClearUpdate();
  void StopStepEffects();
  void CelebrateStep(GameMaster& gm, StageType type);
  bool WithdrawTool();
  bool ToolClearInterstitialDone(GameMaster& gm);
  void ComeBackForNextBug(GameMaster& gm);
  void FinishStep(GameMaster& gm, Velmora::Stage& stage);
  void HandOverBug();
  void NextStep();
  void CommonTail();
  void Drag();
  void MoveTool(StageType type);
  void BecomeTool(engine::GameObject& toolObject);
  void MountLamp(engine::GameObject& toolObject);
  [[nodiscard]] StageType CurrentStageType() const;
  [[nodiscard]] IToolSkin* MoveObjectSkin() const;

  // The HUD pieces the hand-over drives, taken from the UI manager at Start
  // (or found in the scene when it has none).
  struct HudRefs {
    engine::Ref<SkipUI> skip;
    engine::Ref<StageProgressUI> progress;
    engine::Ref<TutorialFinger> finger;
    bool searched = false;
  };
  const HudRefs& Hud();
  void ResolveHud();
  HudRefs hud_;
};

}  // namespace Velmora
