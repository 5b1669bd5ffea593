/*
 * Turns the drag into tool motion and passes from one finished step to the next. Update gates the
 * frame on StartFlag and FaildFlag; a set getFlag runs the hand-over first, otherwise the clear
 * check and Drag follow. Drag moves the cursor, MoveTool applies the marker's last displacement to
 * the tool, and CheckMovePosition then places the marker for the next frame. ToolClearUpdate is
 * re-entered frame after frame, so its progress lives in member flags. NextStep and
 * ComeBackForNextBug both end in CommonTail, which clears the drag state for the newly placed
 * tool.
 */
#include "game/tools/Earpick.h"

#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameMaster.h"
#include "game/core/MySoundManager.h"
#include "game/core/MyTemplateManager.h"
#include "game/core/Stage.h"
#include "game/core/StageClearCheck.h"
#include "game/core/StageScreenRate.h"
#include "game/tools/BaseBug.h"
#include "game/tools/BugTweezers.h"
#include "game/tools/CottonSwab.h"
#include "game/tools/Disinfect.h"
#include "game/tools/DrillTool.h"
#include "game/tools/EarHairCutter.h"
#include "game/tools/LaserTherapyTool.h"
#include "game/tools/ToolFx.h"
#include "game/ui/SkipUI.h"
#include "game/ui/StageProgressUI.h"
#include "game/ui/TutorialFinger.h"
#include "game/ui/UIManager.h"

namespace Velmora {

namespace {

// Compared with a squared length, so vectors shorter than about 0.00001 count as zero. The drag
// code uses zero vectors to mean "no previous value".
constexpr float kTiny = 1e-10f;

bool IsZero(const engine::Vector2& v) { return glm::dot(v, v) < kTiny; }
bool IsZero(const engine::Vector3& v) { return glm::dot(v, v) < kTiny; }

// The HUD pieces the hand-over drives that the UI manager does not name,
// found in one walk over the scene.
void FindHudPieces(engine::Ref<SkipUI>& skip, engine::Ref<StageProgressUI>& progress,
                   engine::Ref<TutorialFinger>& finger) {
  // References that are already set are kept, and for the others the first match in scene order
  // wins. The walk ends early once the three are found.
  for (const auto& go : engine::Engine::Current().objects()) {
    if (skip && progress && finger) return;
    if (go->isPendingDestroy()) continue;
    for (const auto& c : go->components()) {
      if (!skip)
        if (auto* k = dynamic_cast<SkipUI*>(c.get())) skip = k;
      if (!progress)
        if (auto* p = dynamic_cast<StageProgressUI*>(c.get())) progress = p;
      if (!finger)
        if (auto* f = dynamic_cast<TutorialFinger*>(c.get())) finger = f;
    }
  }
}

}  // namespace

// ---- Properties ------------------------------------------------------------

Velmora::Stage* Earpick::Stage() const {
  // Looked up afresh on each call, so the code after StepStage or MoveNextEar works with what the
  // game master reports then.
  GameMaster* gm = ToolFx::Master();
  return gm ? gm->Stage() : nullptr;
}

bool Earpick::IsClear() const {
  // Without a stage the answer is false, so a missing stage cannot start the hand-over.
  Velmora::Stage* s = Stage();
  return s != nullptr && StageClearCheck::IsClear(*s);
}

Velmora::StageScreenRate* Earpick::StageScreenRate() const {
  return Velmora::StageScreenRate::IsInstantiated() ? Velmora::StageScreenRate::Instance() : nullptr;
}

engine::Light* Earpick::PointLight() const {
  GameMaster* gm = ToolFx::Master();
  return gm ? gm->PointLight() : nullptr;
}

float Earpick::Distance() const {
  engine::GameObject* tool = MoveObject.get();
  engine::GameObject* marker = RayHitPositionView.get();
  if (tool == nullptr || marker == nullptr) return 0;
  return glm::length(tool->transform().position() - marker->transform().position());
}

StageType Earpick::CurrentStageType() const {
  Velmora::Stage* s = Stage();
  return s ? s->StageType() : StageType::None;
}

engine::GameObject* Earpick::ToolObject(StageType stageType) const {
  const engine::Behaviour* tool = nullptr;
  switch (stageType) {
    case StageType::Cotton: tool = CottonSwab.get(); break;
    case StageType::Laser: tool = LaserTherapyTool.get(); break;
    case StageType::Cutter: tool = EarHairCutter.get(); break;
    case StageType::Drill: tool = DrillTool.get(); break;
    case StageType::BugTweezers: tool = BugTweezers.get(); break;
    case StageType::Disinfect: tool = Disinfect.get(); break;
    case StageType::Pick:
    case StageType::None:
    case StageType::Coin: break;
  }
  // An unset tool reference gives null just like a type without a tool, so callers need a single
  // check.
  return tool ? &tool->gameObject() : nullptr;
}

IToolSkin* Earpick::MoveObjectSkin() const {
  engine::GameObject* tool = MoveObject.get();
  return tool ? tool->GetComponent<IToolSkin>() : nullptr;
}

const Earpick::HudRefs& Earpick::Hud() {
  if (!hud_.searched) ResolveHud();
  return hud_;
}

void Earpick::ResolveHud() {
  // Marked before the search, so a scene that lacks a piece is walked once and not again on each
  // hand-over frame that calls Hud.
  hud_.searched = true;
  if (UIManager::IsInstantiated()) {
    UIManager* ui = UIManager::Instance();
    hud_.skip = ui->_SkipUI;
    hud_.progress = ui->_StageProgressUI;
    hud_.finger = ui->_TutorialFinger;
  }
  if (!hud_.skip || !hud_.progress || !hud_.finger) FindHudPieces(hud_.skip, hud_.progress, hud_.finger);
}

// ---- Set-up ----------------------------------------------------------------

void Earpick::Start() {
  ResolveHud();  // here, not in the frame the first step clears
  // Has to precede SetupEarTool below, which reads its start position from ToolPositions.
  ToolPositions.Init(*this);
  mainCamera = engine::Camera::main();
  // The defaults are taken while the tools still stand as the scene placed them; SetupEarTool and
  // later drags change these poses.
  if (auto* t = BugTweezers.get()) DefaultBugTweezersPosition = t->transform().position();
  if (auto* l = LaserTherapyTool.get()) DefaultLaserLocalRotation = l->transform().localRotation();
  if (auto* d = Disinfect.get()) DefaultDisinfectLocalRotation = d->transform().localRotation();
  ResetMovePosition();
  SetupEarTool(CurrentStageType());
  // The tool waits out of sight until the stage starts and its entrance
  // brings it into the ear; left here it would stand in the room view, in
  // front of the patient on the start screen.
  GameMaster* gm = ToolFx::Master();
  if (gm == nullptr || !gm->StartFlag) gameObject().SetActive(false);
}

void Earpick::HideAllTools() {
  for (StageType type : kToolStageTypes)
    if (engine::GameObject* tool = ToolObject(type)) tool->SetActive(false);
}

void Earpick::ResetToolPosition(engine::GameObject& toolObject) {
  toolObject.transform().set_position(ToolPositions.GetPosition(toolObject));
}

void Earpick::ResetMovePosition() {
  // The cursor starts in the middle of the width and a quarter of the height: (540, 480) on a 1080
  // × 1920 screen.
  MovePosition = {static_cast<float>(engine::Screen::width()) * 0.5f,
                  static_cast<float>(engine::Screen::height()) * 0.25f, 0};
}

void Earpick::MountLamp(engine::GameObject& toolObject) {
  Velmora::Stage* s = Stage();
  // In a stage that is not dark the lamp is left where it is, as it is when the tool offers no
  // mount.
  if (s == nullptr || !s->IsDark) return;
  engine::Light* light = PointLight();
  auto* mount = toolObject.GetComponent<IGetPointLightPositionObject>();
  engine::GameObject* at = mount ? mount->GetPointLightPositionObject() : nullptr;
  if (light == nullptr || at == nullptr) return;
  light->transform().SetParent(&at->transform(), false);
  // Zero offset and identity rotation make the lamp take the mount's own pose, whatever it had
  // under the previous tool.
  light->transform().set_localPosition(engine::Vector3(0));
  light->transform().set_localRotation(engine::math::Identity());
}

void Earpick::BecomeTool(engine::GameObject& toolObject) {
  toolObject.SetActive(true);
  MoveObject = &toolObject;
  MountLamp(toolObject);
}

// Expects the controller's object at its resting place, because NextStep backs it out afterwards.
// For a type without a tool the others are still hidden, but MoveObject keeps its previous value.
void Earpick::SetupEarTool(StageType stageType) {
  HideAllTools();
  engine::GameObject* tool = ToolObject(stageType);
  if (tool != nullptr) {
    ResetToolPosition(*tool);
    // ToolObject returned this swab's object, so the reference is known to be set here.
    if (stageType == StageType::Cotton) CottonSwab->CleanSwab();
    BecomeTool(*tool);
    // Dragging turns the laser and the spray about z, so their starting rotation is restored for
    // the new step.
    if (stageType == StageType::Laser) tool->transform().set_localRotation(DefaultLaserLocalRotation);
    if (stageType == StageType::Disinfect) tool->transform().set_localRotation(DefaultDisinfectLocalRotation);
  }
  SetToolSkin();
}

void Earpick::SetToolSkin() {
  IToolSkin* skin = MoveObjectSkin();
  if (skin == nullptr) return;
  GameMaster* gm = ToolFx::Master();
  // The selection is stored per stage type; without a game master skin 0 is used.
  skin->SetSkin(gm ? gm->GetSelectToolSkin(skin->GetStageType()) : 0);
}

void Earpick::ToolNextSkin() {
  if (IToolSkin* skin = MoveObjectSkin()) skin->NextSkin();
}

// The current position is read as the target before the other overload moves the object back, so
// the tool returns to where it stood.
engine::Sequence Earpick::FadeIn() { return FadeIn(transform().position(), 3); }

engine::Sequence Earpick::FadeIn(const engine::Vector3& pos, float backParam) {
  // The step back happens at once, while the sequence is being built, not when its tween starts.
  // Callers that have already backed the object out pass 0.
  transform().set_position(transform().position() - transform().forward() * backParam);
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::Move(transform(), pos, 0.75f).SetEase(engine::Ease::Linear));
  return seq;
}

// ---- Per frame ---------------------------------------------------------------

engine::Vector2 Earpick::GetMousePosition2D() {
  InputPosition = engine::Input::pointerPosition();
  return {InputPosition.x, InputPosition.y};
}

void Earpick::Update() {
  GameMaster* gm = ToolFx::Master();
  if (gm == nullptr || !gm->StartFlag || gm->FaildFlag) return;
  // During the pull-out ToolClearUpdate returns false after setting NotMoveFlag, so the next check
  // ends the frame. A tool deeper than AutoOutBorderPositionZ leaves that flag alone and can still
  // be dragged towards the opening.
  if (getFlag && ToolClearUpdate()) return;
  if (NotMoveFlag) return;

  // ClearCheckFlag limits IsClear to the first frame of a run of true results from the timer.
  if (!ClearCheckCycle.Check(engine::Time::deltaTime())) {
    ClearCheckFlag = false;
  } else if (!ClearCheckFlag) {
    ClearCheckFlag = true;
    if (IsClear()) getFlag = true;
  }

  if (FrameStop > 0) {
    // A frame that begins inside the pause reads no input; its time
    // counts the pause down.
    frameStopElapsed_ += engine::Time::deltaTime();
    // At 30 frames per second one frame takes off two counts: a FrameStop of 3 drops to 1, then to
    // 0 on the second frame. The small tolerance keeps rounding from costing an extra frame.
    while (FrameStop > 0 && frameStopElapsed_ + 1e-6 >= FrameStopFrameSeconds) {
      --FrameStop;
      frameStopElapsed_ -= FrameStopFrameSeconds;
    }
    // The remainder is dropped so that it does not shorten the next pause.
    if (FrameStop == 0) frameStopElapsed_ = 0;
    return;
  }
  Drag();
}

void Earpick::Drag() {
  if (engine::Input::GetPointerDown()) DragStartPos2D = GetMousePosition2D();
  if (!engine::Input::GetPointer()) return;

  const engine::Vector2 p = GetMousePosition2D();
  // With no previous pointer the movement is zero, so the tool does not jump when a drag resumes
  // after CommonTail.
  const engine::Vector2 q = IsZero(DragStartPos2D) ? p : DragStartPos2D;
  DragStartPos2D = p;

  const StageType type = CurrentStageType();
  const ScreenRect r = StageScreenRate::RatesFor(type);
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float nx = MovePosition.x + (p.x - q.x);
  // A move that would leave the rectangle is refused, not clamped, and the axes are tested
  // separately, so the cursor can slide along an edge. With a width of 1000 and a MaxWidthRate of
  // 0.8, x stays at 790 when the finger moves 20 to the right.
  if (r.MinWidthRate * w < nx && nx < r.MaxWidthRate * w) MovePosition.x = nx;
  const float ny = MovePosition.y + (p.y - q.y);
  if (r.MinHeightRate * h < ny && ny < r.MaxHeightRate * h) MovePosition.y = ny;

  // MoveTool needs the displacement left by the previous CheckMovePosition, so it runs before the
  // marker is moved again.
  MoveTool(type);
  CheckMovePosition();
}

void Earpick::MoveTool(StageType type) {
  engine::GameObject* tool = MoveObject.get();
  engine::GameObject* marker = RayHitPositionView.get();
  if (tool == nullptr || marker == nullptr) return;
  const engine::Vector3 c = RayHitPositionCache;
  engine::Vector3 d = marker->transform().position() - c;
  switch (type) {
    // Moving 1 unit further along z also lowers the swab by 0.2.
    case StageType::Cotton: d.y -= 0.2f * d.z; break;
    case StageType::Laser:
    case StageType::Disinfect: {
      // Sideways drag turns the tool about its local z, within ±90° of upright.
      const engine::Vector3 e = tool->transform().localEulerAngles();
      // One unit sideways is 90 degrees. From e.z 80, a d.x of 0.2 gives 98, which falls in the
      // barred range, so the tool keeps its angle.
      const float m = d.x * 90 + e.z;
      if (!(90 < m && m < 270)) tool->transform().set_localEulerAngles({e.x, e.y, m});
      // The sideways part has been spent on turning, so it must not shift the tool as well.
      d.x = 0;
      break;
    }
    case StageType::Cutter:
    case StageType::Pick:
    case StageType::Drill:
    case StageType::None:
    case StageType::Coin:
    case StageType::BugTweezers: break;
  }
  // A zero cache means there is no earlier marker position, and d would then be the marker's whole
  // position instead of a movement.
  if (!IsZero(c)) tool->transform().set_position(tool->transform().position() + d);
}

void Earpick::CheckMovePosition() {
  engine::Camera* camera = mainCamera.get();
  engine::GameObject* marker = RayHitPositionView.get();
  if (camera == nullptr || marker == nullptr) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(MovePosition), hit)) return;
  // Saved before the marker moves, so marker minus cache is the displacement MoveTool applies
  // next.
  RayHitPositionCache = marker->transform().position();
  marker->transform().set_position(hit.point);
  if (CurrentStageType() == StageType::Cotton)
    if (engine::GameObject* tool = MoveObject.get()) {
      // The swab points at the marker; when it already sits there no direction exists, so its
      // rotation is kept.
      const engine::Vector3 to = hit.point - tool->transform().position();
      if (!IsZero(to)) tool->transform().set_rotation(engine::math::LookRotation(to));
    }
}

// ---- Step hand-over ----------------------------------------------------------

bool Earpick::ToolClearUpdate() {
  GameMaster* gm = ToolFx::Master();
  Velmora::Stage* stage = Stage();
  if (gm == nullptr || stage == nullptr) return true;
  const StageType type = stage->StageType();
  StopStepEffects();
  // The flag holds the celebration to one frame although this method runs on many; it is set again
  // once the tool is out.
  if (UseMiniConfetti) {
    UseMiniConfetti = false;
    CelebrateStep(*gm, type);
  }
  if (!WithdrawTool()) return false;
  // In multi-stage mode the gate is skipped here, because NextStep asks for the interstitial after
  // the entrance instead.
  if (!gm->IsMultiStageMode && !ToolClearInterstitialDone(*gm)) return true;
  getFlag = false;
  UseMiniConfetti = true;
  // The tweezers can set getFlag from outside after a single catch, so whether the step is really
  // done is tested here, after the bug has been handed over. CelebrateStep left the progress
  // display alone for this type, so it advances here.
  if (type == StageType::BugTweezers) {
    HandOverBug();
    if (!IsClear()) {
      ComeBackForNextBug(*gm);
      return true;
    }
    if (auto* p = Hud().progress.get()) p->Next();
  }
  FinishStep(*gm, *stage);
  return true;
}

void Earpick::StopStepEffects() {
  if (auto* f = Hud().finger.get()) f->Hide();
  ToolFx::Stop(&MySoundManager::Laser);
  ToolFx::Stop(&MySoundManager::Drill);
  ToolFx::Stop(&MySoundManager::Hose);
}

// Once per hand-over: the HUD moves on and a burst of confetti goes off
// where the tool was.
void Earpick::CelebrateStep(GameMaster& gm, StageType type) {
  // check is raised later, in FinishStep, hence the + 1: with 3 steps to clear, the last one is
  // celebrated while check is 2.
  const bool lastStep = check + 1 >= gm.GetClearNum();
  if (lastStep && (type != StageType::BugTweezers || IsClear()))
    if (auto* k = Hud().skip.get()) k->Hide();
  if (type != StageType::BugTweezers)
    if (auto* p = Hud().progress.get()) p->Next();
  MyTemplateManager* templates = MyTemplateManager::IsInstantiated() ? MyTemplateManager::Instance() : nullptr;
  if (templates != nullptr && RayHitPositionView) {
    const engine::Vector3 m = RayHitPositionView->transform().position();
    if (engine::GameObject* fx = MyTemplateManager::Create(templates->ConfettiBlastRainbowTemplate, {m.x, 0, m.z - 1},
                                                           engine::math::Identity()))
      if (auto* p = fx->GetComponent<engine::ParticleEffect>()) p->Play();
  }
}

// The tool backs out of the ear on its own; true once it is out (or there
// is no tool).
bool Earpick::WithdrawTool() {
  engine::GameObject* tool = MoveObject.get();
  if (tool == nullptr) return true;
  engine::Transform& t = tool->transform();
  engine::Vector3 p = t.position();
  // From z 6 at 10 units per second the pull-out takes about a second to reach -4. The last step
  // may overshoot the border; if the hand-over then waits for the interstitial, the next frame
  // sets z back to the border.
  if (p.z <= AutoOutBorderPositionZ) {
    if (p.z <= OutOfEarBorderPositionZ)
      p.z = OutOfEarBorderPositionZ;
    else
      p.z -= AutoOutSpeed * engine::Time::deltaTime();
    t.set_position(p);
    NotMoveFlag = true;
  }
  return !(t.position().z > OutOfEarBorderPositionZ);
}

// The interstitial between two steps of a single stage: asked for once,
// then waited for; true once it is over.
bool Earpick::ToolClearInterstitialDone(GameMaster& gm) {
  if (!BeginToolClearInterstitialed) {
    // Set before the request so that later frames do not ask again. The end flag is read
    // afterwards, so a callback that runs at once lets the hand-over go on in the same frame.
    BeginToolClearInterstitialed = true;
    gm.ToolClearWithInterstitial(engine::WeakCall(this, [](Earpick& e) { e.EndToolClearInterstitialed = true; }));
  }
  if (!EndToolClearInterstitialed) return false;
  BeginToolClearInterstitialed = EndToolClearInterstitialed = false;
  return true;
}

// More bugs: the tweezers come back for the next one; no step counted.
void Earpick::ComeBackForNextBug(GameMaster& gm) {
  Velmora::BugTweezers* tweezers = BugTweezers.get();
  const engine::Vector3 e = transform().position();
  // Placed while the controller's object is still at e, in the same order as in NextStep.
  if (tweezers != nullptr) tweezers->transform().set_position(DefaultBugTweezersPosition);
  transform().set_position(e - transform().forward() * 3.0f);
  ResetMovePosition();
  engine::Ref<GameMaster> master(&gm);
  auto seq = engine::Sequence::Create();
  // The object was already moved back 3 units above, hence the 0.
  seq.Append(FadeIn(e, 0));
  seq.AppendCallback([master] {
    if (auto* g = master.get(); g != nullptr && !g->ClearStarted()) g->SetStartFlag(true);
  });
  CommonTail();
}

// A step is done: the next step, the next ear of a group, or the stage's
// clear.
void Earpick::FinishStep(GameMaster& gm, Velmora::Stage& stage) {
  ++check;
  if (check >= gm.GetClearNum()) {
    if (gm.IsMultiStageMode && gm.MoveNextEar()) {
      if (auto* k = Hud().skip.get()) k->FadeIn();
      // Steps are counted per ear, so the count restarts for the new one.
      check = 0;
      NextStep();
      return;
    }
    if (auto* k = Hud().skip.get()) k->Hide();
    NotMoveFlag = true;
    // Comes before the swab is laid on the tray, since it would hide the swab again.
    HideAllTools();
    if (Velmora::Stage* s = Stage(); s != nullptr && s->HasCottonSwab())
      if (Velmora::CottonSwab* swab = CottonSwab.get()) {
        SetTrayCottonSwab(swab->gameObject());
        swab->gameObject().SetActive(true);
      }
    gm.GameClearWithInterstitial();
    return;
  }
  // With StartFlag off, Update does nothing until the entrance in NextStep sets it again.
  // StepStage must come before NextStep, which picks the tool from the current stage type.
  gm.SetStartFlag(false);
  stage.StepStage();
  NextStep();
}

void Earpick::HandOverBug() {
  GameMaster* gm = ToolFx::Master();
  Velmora::BugTweezers* tweezers = BugTweezers.get();
  BaseBug* bug = tweezers ? tweezers->CatchedBug.get() : nullptr;
  engine::GameObject* tray = gm ? gm->Tray() : nullptr;
  // Without a bug or a tray nothing changes: the tweezers are not opened either.
  if (bug == nullptr || tray == nullptr) return;
  engine::Transform& t = bug->transform();
  t.SetParent(&tray->transform(), true);
  if (bug->GetBugType() == BugType::Spider) {
    t.set_localEulerAngles({150, 0, 0});
    t.set_localScale(engine::Vector3(0.5f));
    t.set_localPosition({0, 0.1f, 0});
  } else {
    const Velmora::Stage* s = Stage();
    const float n = s ? static_cast<float>(s->CountWorm()) : 0.0f;
    const engine::Vector3 f = tray->transform().forward();
    const float r = ToolFx::Range(0.0f, 0.8f);
    t.set_localEulerAngles({0, 0, 0});
    t.set_localScale(engine::Vector3(0.75f));
    // The worm count spaces the bugs 0.3 apart along x: 1 gives 0, 2 gives 0.3. The random r
    // spreads them along the tray's forward direction as well.
    t.set_localPosition({n * 0.3f - 0.3f + f.x * r, f.y * r - 0.25f, f.z * r});
  }
  bug->SpeedTray();
  tweezers->Open();
}

void Earpick::NextStep() {
  GameMaster* gm = ToolFx::Master();
  ResetMovePosition();
  const engine::Vector3 e = transform().position();
  // The tool is put in place first and then backs out with the controller's
  // object, so the fade-in brings it in to where its step starts.
  SetupEarTool(CurrentStageType());
  transform().set_position(e - transform().forward() * 3.0f);
  engine::Ref<GameMaster> master(gm);
  const bool multi = gm != nullptr && gm->IsMultiStageMode;
  auto seq = engine::Sequence::Create();
  // The tool waits half a second backed out and then takes 0.75 s to come in, so the callback runs
  // after about 1.25 s.
  seq.AppendInterval(0.5f);
  seq.Append(FadeIn(e, 0));
  // A skip (or the clear) during the entrance ends the stage: the entrance
  // then neither offers the between-steps interstitial nor arms the tool.
  seq.AppendCallback([master, multi] {
    GameMaster* g = master.get();
    if (g == nullptr || g->ClearStarted()) return;
    if (multi) {
      g->ToolClearWithInterstitial([master] {
        if (auto* g2 = master.get(); g2 != nullptr && !g2->ClearStarted()) g2->SetStartFlag(true);
      });
    } else {
      g->SetStartFlag(true);
    }
  });
  CommonTail();
}

void Earpick::CommonTail() {
  NotMoveFlag = false;
  DragStartPos2D = engine::Vector2(0);
  RayHitPositionCache = engine::Vector3(0);
  // The first call puts the marker under the reset cursor but caches its old place; the second
  // caches the new one. The displacement is then zero, so the first drag does not throw the tool
  // by the marker's jump.
  CheckMovePosition();
  CheckMovePosition();
}

void Earpick::SetTrayCottonSwab(engine::GameObject& toolObject) {
  GameMaster* gm = ToolFx::Master();
  engine::GameObject* tray = gm ? gm->Tray() : nullptr;
  engine::Transform& t = toolObject.transform();
  // Set before the swab changes parent, so these angles are relative to its old one, while the
  // position below is relative to the tray.
  t.set_localEulerAngles({-5.9f, -77.5f, -0.4f});
  if (tray == nullptr) return;
  t.SetParent(&tray->transform(), true);
  t.set_localPosition({1.68f, 0.06f, -0.23f});
  // Multiplies the present scale, so a second call would shrink the swab again, to 0.64.
  t.set_localScale(t.localScale() * 0.8f);
}

}  // namespace Velmora
