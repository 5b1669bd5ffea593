/*
 * Builds the tween sequences that open and close the jaws and catch a bug, for the skin currently
 * shown. Open and Close are Jaws with a direction and a duration, and Catch chains Close between
 * the reach and the return. Each sequence is handed back to the caller, which can append steps of
 * its own.
 */
#include "game/tools/BugTweezers.h"

#include "engine/core/WeakCall.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/MySoundManager.h"
#include "game/tools/BaseBug.h"
#include "game/tools/ToolFx.h"

namespace Velmora {

engine::GameObject* BugTweezers::MoveCatchObject() const { return PerSkin(ToolSkins); }

engine::GameObject* BugTweezers::TweezersL() const { return PerSkin(_TweezersLs); }
engine::GameObject* BugTweezers::TweezersR() const { return PerSkin(_TweezersRs); }

void BugTweezers::Awake() {
  if (Updatable) Open();
}

engine::Sequence BugTweezers::Jaws(bool open, float seconds) {
  auto seq = engine::Sequence::Create();
  engine::GameObject* l = TweezersL();
  engine::GameObject* r = TweezersR();
  // The jaw tweens are joined, so moving and turning run together; a missing jaw object just adds
  // nothing.
  auto rotate = [&](engine::GameObject* jaw, const engine::Vector3& euler) {
    if (jaw != nullptr)
      seq.Join(engine::tween::LocalRotate(jaw->transform(), euler, seconds).SetEase(engine::Ease::Linear));
  };
  auto move = [&](engine::GameObject* jaw, const engine::Vector3& p) {
    if (jaw != nullptr) seq.Join(engine::tween::LocalMove(jaw->transform(), p, seconds).SetEase(engine::Ease::Linear));
  };
  // Skin 0 shifts and turns its jaws, using the poses in the header; skins 1 and 2 only turn them,
  // on closing from 5 to 2 degrees and from 0 to 2, mirrored for the right jaw.
  switch (SkinIndex) {
    case 0:
      move(l, open ? OpenLocalPositionL : CloseLocalPositionL);
      rotate(l, open ? OpenLocalRotationL : CloseLocalRotationL);
      move(r, open ? OpenLocalPositionR : CloseLocalPositionR);
      rotate(r, open ? OpenLocalRotationR : CloseLocalRotationR);
      break;
    case 1:
      rotate(l, open ? engine::Vector3(0, 5, 0) : engine::Vector3(0, 2, 0));
      rotate(r, open ? engine::Vector3(0, -5, 0) : engine::Vector3(0, -2, 0));
      break;
    case 2:
      rotate(l, open ? engine::Vector3(0, 0, 0) : engine::Vector3(0, 2, 0));
      rotate(r, open ? engine::Vector3(0, 0, 0) : engine::Vector3(0, -2, 0));
      break;
    default: break;  // the later skins' jaws stay as the scene shows them
  }
  // An empty sequence still lasts as long, so chained steps keep their pace.
  if (seq.Duration() <= 0) seq.AppendInterval(seconds);
  return seq;
}

engine::Sequence BugTweezers::Open() { return Jaws(true, OpenSeconds); }

engine::Sequence BugTweezers::Close() { return Jaws(false, CloseSeconds); }

engine::Sequence BugTweezers::Catch(BaseBug& bug) {
  auto seq = engine::Sequence::Create();
  engine::GameObject* mover = MoveCatchObject();
  // Without a shown skin the sequence is empty, so whatever the caller appends runs without a
  // catch.
  if (mover == nullptr) return seq;
  const engine::Vector3 p = bug.CatchPosition();
  const engine::Vector3 c = CatchPointObject ? CatchPointObject->transform().position() : mover->transform().position();
  const engine::Vector3 e = mover->transform().localPosition();
  // The reach is a world offset; turned into the mover's parent space.
  engine::Vector3 reach = p - c;
  // InverseTransformDirection turns the vector but ignores scale, hence the division: under a
  // parent scaled by 2, a world reach of 4 becomes a local move of 2.
  if (engine::Transform* parent = mover->transform().parent())
    reach = parent->InverseTransformDirection(reach) / parent->lossyScale();
  seq.Append(engine::tween::LocalMove(mover->transform(), e + reach, 0.25f));
  seq.Append(Close());
  // The callback runs 0.375 s in, by when the bug or the skin object may be gone; it looks both up
  // again through these references and does nothing if either is missing.
  engine::Ref<BaseBug> caught(&bug);
  engine::Ref<engine::GameObject> moverRef(mover);
  seq.AppendCallback(engine::WeakCall(this, [caught, moverRef](BugTweezers& t) {
    BaseBug* b = caught.get();
    engine::GameObject* m = moverRef.get();
    if (b == nullptr || m == nullptr) return;
    // Parented with its world pose kept, the bug then travels along when the mover draws back.
    b->transform().SetParent(&m->transform(), true);
    b->SpeedUp();
    ToolFx::Play(&MySoundManager::Scream);
    t.CatchedBug = b;
    ToolFx::VibrateRepeated(Tidekit::Vibration::VibrationType::ImpactHeavy, 9, 0.125f);
  }));
  seq.AppendInterval(0.25f);
  seq.Append(engine::tween::LocalMove(mover->transform(), e, 0.5f));
  return seq;
}

}  // namespace Velmora
