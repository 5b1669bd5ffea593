/*
 * Shows and hides the patient, the ear and the targets as a stage moves through its phases, and
 * counts the targets still active. Init hides everything, FadeInHuman brings the patient in,
 * StartMove swaps the patient for the ear, ClearMove swaps back and FadeOutHuman sends the patient
 * away. The target lists are collected once and reused for switching, while the counts walk the
 * live hierarchy each time. The ear may be the stage's own or one shared through the stage
 * manager, so hiding it can affect other stages.
 */
#include "game/core/Stage.h"

#include <algorithm>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/Ear.h"
#include "game/core/GameLinks.h"
#include "game/core/GameMaster.h"
#include "game/core/Human.h"
#include "game/core/MyStageManager.h"
#include "game/core/TargetKinds.h"

namespace Velmora {

Velmora::StageType Stage::StageType() const {
  if (StageTypes.empty()) return Velmora::StageType::None;
  // The clamp keeps an index outside the list on a valid step; the empty list has returned
  // already, as clamp needs a lower bound no greater than the upper.
  return StageTypes[std::clamp(StageTypeIndex, 0, static_cast<int>(StageTypes.size()) - 1)];
}

bool Stage::HasCottonSwab() const {
  return std::find(StageTypes.begin(), StageTypes.end(), Velmora::StageType::Cotton) != StageTypes.end();
}

bool Stage::HasEarHair() const {
  return std::find(StageTypes.begin(), StageTypes.end(), Velmora::StageType::Cutter) != StageTypes.end();
}

// The stage's own ear comes first; otherwise the manager's shared black or white ear is used. The
// result can be null, so callers check it.
Velmora::Ear* Stage::Ear() const {
  if (Velmora::Ear* own = ear.get()) return own;
  if (!MyStageManager::IsInstantiated()) return nullptr;
  MyStageManager* manager = MyStageManager::Instance();
  return EarType == Velmora::EarType::Black ? manager->EarBlack.get() : manager->EarWhite.get();
}

// Goes by the name of the ear object actually in use, not by EarType, so a stage with its own ear
// is judged by that ear.
bool Stage::IsEarBlack() const {
  Velmora::Ear* e = Ear();
  return e && e->gameObject().name() == "Ear_Black";
}

Velmora::Human* Stage::Human() const {
  GameMaster* gm = GameMaster::Instance();
  return gm ? gm->Human() : nullptr;
}

// ---- Target lists ----

void Stage::Start() { CacheLists(); }

void Stage::CacheLists() {
  if (cached_) return;
  // The lists are gathered a single time, so targets added later are not in them.
  cached_ = true;
  TargetKinds::Collect(gameObject(), ibos_, katakusos_, goldOres_, worms_, spiders_, pimples_);
}

// The comma expression fills the lists before handing one out, so the getters also work before
// Start has run.
const Stage::ObjectList& Stage::Ibos() { return CacheLists(), ibos_; }
const Stage::ObjectList& Stage::Katakusos() { return CacheLists(), katakusos_; }
const Stage::ObjectList& Stage::GoldOres() { return CacheLists(), goldOres_; }
const Stage::ObjectList& Stage::Worms() { return CacheLists(), worms_; }
const Stage::ObjectList& Stage::Spiders() { return CacheLists(), spiders_; }
const Stage::ObjectList& Stage::Pimples() { return CacheLists(), pimples_; }

void Stage::SetListsActive(bool active) {
  CacheLists();
  for (const ObjectList* list : {&ibos_, &katakusos_, &goldOres_, &worms_, &spiders_, &pimples_})
    for (const auto& ref : *list)
      if (auto* go = ref.get()) go->SetActive(active);
}

// ---- Counting ----

int Stage::Count(std::string_view tag) const {
  int n = 0;
  gameObject().VisitTree(true, [&](const engine::GameObject& go) {
    // Leaves out the stage object itself, and also targets that sit under a hidden parent, so
    // listed targets count as 0 after Init.
    if (&go != &gameObject() && go.CompareTag(tag) && go.activeInHierarchy()) ++n;
  });
  return n;
}

int Stage::CountPorokuso() const { return Count(Tags::Prokuso); }
int Stage::CountIbo() const { return Count(Tags::Ibo); }
int Stage::CountEarHair() const { return Count(Tags::Earhair); }
int Stage::CountKatakuso() const { return Count(Tags::Katakuso); }
int Stage::CountWorm() const { return Count(Tags::Worm); }
int Stage::CountSpider() const { return Count(Tags::Spider); }
int Stage::CountPimple() const { return Count(Tags::Pimple); }

void Stage::StepStage() {
  // Stops on the last step: with three steps the index goes 0, 1, 2 and stays at 2. With no steps
  // it does not move.
  if (StageTypeIndex + 1 < ClearNum()) StageTypeIndex += 1;
}

// ---- Phases ----

void Stage::HideStageObjects() {
  if (auto* go = StageObjectParent.get()) go->SetActive(false);
}

void Stage::ShowStageObjects() {
  if (auto* go = StageObjectParent.get()) go->SetActive(true);
}

namespace {
engine::GameObject* EarDark() {
  return MyStageManager::IsInstantiated() ? MyStageManager::Instance()->EarDark.get() : nullptr;
}
}  // namespace

void Stage::Init() {
  // Comes first so that the lists are collected before anything below is hidden.
  CacheLists();
  if (Velmora::Ear* e = Ear()) {
    e->gameObject().SetActive(false);
    // The inside type is set while the ear is hidden, ahead of StartMove showing it.
    if (MyStageManager::IsInstantiated()) e->SetEarInsideType(MyStageManager::Instance()->EarInsideType());
  }
  if (auto* dark = EarDark()) dark->SetActive(false);
  if (auto* p = Porokuso.get()) p->SetActive(false);
  SetListsActive(false);
  HideStageObjects();
  if (Velmora::Human* h = Human()) h->gameObject().SetActive(false);
}

void Stage::StartMove() {
  if (Velmora::Human* h = Human()) h->gameObject().SetActive(false);
  if (Velmora::Ear* e = Ear()) e->gameObject().SetActive(true);
  GameMaster* gm = GameMaster::Instance();
  if (auto* dark = EarDark()) dark->SetActive(gm && gm->IsMultiStageMode && !IsDark);
  if (auto* p = Porokuso.get()) p->SetActive(true);
  SetListsActive(true);
  ShowStageObjects();
}

void Stage::ClearMove() {
  if (Velmora::Human* h = Human()) {
    h->gameObject().SetActive(true);
    h->AnimationPlay();
  }
  if (Velmora::Ear* e = Ear()) e->gameObject().SetActive(false);
  // In a group, each further stage may have an ear of its own, so hiding only this stage's ear
  // could leave another one in view.
  if (MyStageManager::IsInstantiated())
    for (const auto& ref : MyStageManager::Instance()->MultiStages)
      if (Velmora::Stage* s = ref.get())
        if (Velmora::Ear* e = s->Ear()) e->gameObject().SetActive(false);
  if (auto* dark = EarDark()) dark->SetActive(false);
}

void Stage::SkipStageHideObjects() {
  if (auto* p = Porokuso.get()) p->SetActive(false);
  SetListsActive(false);
  HideStageObjects();
  GameLinks::ToolHideAll();
}

void Stage::FadeInHuman() {
  GameMaster* gm = GameMaster::Instance();
  Velmora::Human* h = Human();
  if (!gm || !h) return;
  // On a skin floor start the patient appears in place, without the walk, and the floor interface
  // opens at once.
  if (gm->IsSkinFloorStart()) {
    h->gameObject().SetActive(true);
    GameLinks::StartButtonShow();
    GameLinks::RoomItemUpgradeHide();
    GameLinks::SkinSettingShow();
    GameLinks::ClinicRoomSkinFloorUIShow();
    GameLinks::ClinicRoomSkinFloorUIShowFloor();
    return;
  }
  engine::Transform& t = h->transform();
  // The resting place is remembered before the shift: a patient at x = 0 is put at -10 and walks
  // back to 0 in half a second.
  const float x = t.localPosition().x;
  t.set_localPosition({x - 10, t.localPosition().y, t.localPosition().z});
  h->gameObject().SetActive(true);
  auto seq = engine::Sequence::Create();
  seq.Append(engine::tween::LocalMoveX(t, x, 0.5f)).AppendCallback([] {
    // While a VIP offer is open only its own buttons fade in; the start button and the room
    // controls are left alone.
    if (GameLinks::VipCustomerOfferActive()) {
      GameLinks::VipCustomerFadeInButtons();
      return;
    }
    GameLinks::StartButtonShow();
    // Fetched again because this runs after the walk, when the pointer taken at the top may no
    // longer hold.
    GameMaster* master = GameMaster::Instance();
    if (master && master->IsUpgradeRoomHideLevel())
      GameLinks::RoomItemUpgradeHide();
    else
      GameLinks::RoomItemUpgradeInitIfEnabled();
    GameLinks::SkinSettingShow();
    GameLinks::ClinicRoomSkinFloorUIShow();
  });
  seq.SetTarget(&t);
}

// The effects stop at once, then the patient walks 10 units along x while the tray slides to z =
// -25. A missing patient or tray just drops out of the sequence.
void Stage::FadeOutHuman() {
  GameMaster* gm = GameMaster::Instance();
  if (!gm) return;
  for (const auto& heart : gm->HeartStreams())
    if (auto* fx = heart.get()) fx->Stop();
  if (auto* shower = gm->ConfettiShower()) shower->Stop();
  auto seq = engine::Sequence::Create();
  if (Velmora::Human* h = Human())
    seq.Append(engine::tween::LocalMoveX(h->transform(), h->transform().localPosition().x + 10, 0.5f));
  if (engine::GameObject* tray = gm->Tray()) seq.Join(engine::tween::LocalMoveZ(tray->transform(), -25, 0.5f));
}

}  // namespace Velmora
