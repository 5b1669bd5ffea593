/*
 * Draws two progress displays: the steps of one stage as up to three circles with a fill bar, and,
 * in multi-stage mode, a row of circles for the steps of all ears, with a bar and a marker per
 * ear. Show lays out the first and calls Init, which builds the second once. Next completes a
 * step, and MultiStageNext moves on to the following ear. Index counts steps of the stage,
 * MultiStageIndex ears and MultiStagePlayCircleIndex circles of the row; CurrentPlayCircle follows
 * the circle last marked current.
 */
#include "game/ui/StageProgressUI.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameMaster.h"
#include "game/core/MyStageManager.h"
#include "game/core/Stage.h"
#include "game/ui/ScreenHelpers.h"

namespace Velmora {

using screens::SetActive;

namespace {

constexpr float kCheckPopScale = 2.0f;
constexpr float kCheckShrink = 0.5f;

void SetAlpha(engine::Image* image, float a) {
  if (image) image->color.a = a;
}

void SetScaleXY(engine::Image* image, float x, float y) {
  if (!image) return;
  engine::Transform& t = image->transform();
  const engine::Vector3 s = t.localScale();
  t.set_localScale({x, y, s.z});
}

void SetScaleY(engine::Image* image, float y) {
  if (image) SetScaleXY(image, image->transform().localScale().x, y);
}

}  // namespace

// ---- PlayCircle ----

void PlayCircle::SetIcon(StageType stageType) {
  if (engine::Image* icon = ImageIcon.get()) {
    switch (stageType) {
      case StageType::Laser: icon->sprite = IconLaser; break;
      case StageType::Cutter: icon->sprite = IconCutter; break;
      case StageType::Drill: icon->sprite = IconDrill; break;
      case StageType::BugTweezers: icon->sprite = IconTweezers; break;
      case StageType::Disinfect: icon->sprite = IconDisinfect; break;
      case StageType::Cotton:
      case StageType::Pick:
      case StageType::None:
      // These types share the cotton sprite, though Coin has a label of its own.
      case StageType::Coin: icon->sprite = IconCotton; break;
    }
  }
  if (engine::Text* label = IconLabel.get()) label->text = ToolLabel(stageType);
  // Resets the look as well, so a caller that wants another state must set it after SetIcon.
  SetIncomplete();
}

const char* PlayCircle::ToolLabel(StageType stageType) {
  switch (stageType) {
    case StageType::Laser: return "Laser";
    case StageType::Cutter: return "Cut";
    case StageType::Drill: return "Drill";
    case StageType::BugTweezers: return "Bugs";
    case StageType::Disinfect: return "Spray";
    case StageType::Coin: return "Coin";
    case StageType::Cotton:
    case StageType::Pick:
    case StageType::None: return "Swab";
  }
  // Reached when the value matches no enumerator; it keeps the function returning a valid string.
  return "Swab";
}

// Also undoes what SetComplete did, restoring the icon's alpha and hiding the check mark, so a
// circle can leave the complete state.
void PlayCircle::SetBackground(const engine::Color& color) {
  if (engine::Image* bg = ImageIconBG.get()) bg->color = color;
  SetAlpha(ImageIcon.get(), 1.0f);
  SetActive(ImageCheck, false);
}

void PlayCircle::SetIncomplete() { SetBackground(ColorIncomplete); }
void PlayCircle::SetCurrent() { SetBackground(ColorCurrent); }
void PlayCircle::SetAfterStage() { SetBackground(ColorAfterStage); }

void PlayCircle::SetComplete() {
  if (engine::Image* bg = ImageIconBG.get()) bg->color = ColorComplete;
  SetAlpha(ImageIcon.get(), CompleteIconAlpha);
  engine::Image* check = ImageCheck.get();
  if (!check) return;
  engine::Transform& t = check->transform();
  // The resting scale is recorded once, before the first pop. Reading it on a later call could
  // catch the check in mid-tween and make that size permanent.
  if (!checkScaleKnown_) {
    checkScale_ = t.localScale();
    checkScaleKnown_ = true;
  }
  check->gameObject().SetActive(true);
  // The old tween is stopped before the scale is set, or it would go on writing over the pop. The
  // check then starts at 2.0 and shrinks to its resting scale in half a second.
  engine::tween::Kill(t);
  t.set_localScale(engine::Vector3(kCheckPopScale));
  engine::tween::Scale(t, checkScale_, kCheckShrink);
}

void PlayCircle::SetDefaultSize() { transform().set_localScale(engine::Vector3(DefaultSize)); }
void PlayCircle::SetMiniSize() { transform().set_localScale(engine::Vector3(MiniSize)); }

// ---- MultiStageCircle ----

void MultiStageCircle::Set(engine::Image* first, engine::Color firstColor, engine::Image* second,
                           engine::Color secondColor) {
  // Images that are neither first nor second are switched off. Passing null for second is fine,
  // since null entries are skipped before the comparison.
  for (engine::Image* image : {ImageCircle1.get(), ImageCircle2.get(), ImageCircle3.get()})
    if (image) image->gameObject().SetActive(image == first || image == second);
  if (first) first->color = firstColor;
  if (second) second->color = secondColor;
}

void MultiStageCircle::SetIncomplete() { Set(ImageCircle2.get(), ColorWhite, nullptr, ColorWhite); }
void MultiStageCircle::SetCurrent() { Set(ImageCircle1.get(), ColorWhite, ImageCircle2.get(), ColorCurrent); }
void MultiStageCircle::SetComplete() { Set(ImageCircle2.get(), ColorWhite, ImageCircle3.get(), ColorComplete); }

// ---- MultiStageBar ----

void MultiStageBar::SetDefaultSize() {
  // Both heights are 1.5 times those of SetMiniSize (0.375 to 0.25, 0.525 to 0.35). The x scale is
  // left as it is.
  SetScaleY(ImageBar.get(), 0.375f);
  SetScaleY(ImageBarBG.get(), 0.525f);
}

void MultiStageBar::SetMiniSize() {
  SetScaleXY(ImageBar.get(), 0.8f, 0.25f);
  SetScaleXY(ImageBarBG.get(), 0.8f, 0.35f);
}

// ---- StageProgressUI ----

bool StageProgressUI::IsMultiStageMode() const {
  GameMaster* gm = GameMaster::Instance();
  return gm && gm->IsMultiStageMode;
}

void StageProgressUI::Show() {
  GameMaster* gm = GameMaster::Instance();
  Velmora::Stage* stage = gm ? gm->Stage() : nullptr;
  if (!stage) return;
  const int steps = stage->ClearNum();
  // Everything is switched off first, because each step count uses a different set of circles.
  SetActive(PlayCircle1, false);
  SetActive(PlayCircle2, false);
  SetActive(PlayCircle3, false);
  if (engine::Image* bar = PlayBar.get()) {
    // A fill still running from the last step would overwrite the reset to zero.
    engine::tween::Kill(*bar);
    bar->fillAmount = 0.0f;
    bar->gameObject().SetActive(false);
  }
  SetActive(PlayBarFrame, false);

  bool withBar = true;
  switch (steps) {
    case 3: PlayCircles = {PlayCircle1, PlayCircle2, PlayCircle3}; break;
    // Two steps take the first and third circles; a single step takes the second and needs no bar.
    case 2: PlayCircles = {PlayCircle1, PlayCircle3}; break;
    case 1:
      PlayCircles = {PlayCircle2};
      withBar = false;
      break;
    // Any other step count leaves the circles hidden, and neither Init nor the final activation
    // runs.
    default: return;
  }
  if (withBar) {
    SetActive(PlayBar, true);
    SetActive(PlayBarFrame, true);
  }
  for (size_t i = 0; i < PlayCircles.size(); ++i) {
    if (PlayCircle* c = PlayCircles[i].get()) {
      // StageTypes is read at the circle's index, so it must hold an entry for each step that
      // ClearNum reports.
      c->SetIcon(stage->StageTypes[i]);
      c->gameObject().SetActive(true);
    }
  }
  // Index equals the circle count once the last step is done, and then no circle is marked
  // current.
  if (Index >= 0 && Index < static_cast<int>(PlayCircles.size())) {
    CurrentPlayCircle = PlayCircles[static_cast<size_t>(Index)];
    if (PlayCircle* c = CurrentPlayCircle.get()) c->SetCurrent();
  }
  // Comes after the stage's circles, so in multi-stage mode the row's first circle takes over
  // CurrentPlayCircle.
  Init();
  gameObject().SetActive(true);
}

void StageProgressUI::Hide() { gameObject().SetActive(false); }

void StageProgressUI::MultiStageShow(int count) {
  MultiStageCircles.clear();
  switch (count) {
    case 3: MultiStageCircles = {MultiStageCircle1, MultiStageCircle2, MultiStageCircle3}; break;
    case 2: MultiStageCircles = {MultiStageCircle1, MultiStageCircle3}; break;
    case 1: MultiStageCircles = {MultiStageCircle2}; break;
    // Any other count leaves the list empty and shows no markers.
    default: break;
  }
  for (auto& ref : MultiStageCircles)
    if (MultiStageCircle* m = ref.get()) {
      m->gameObject().SetActive(true);
      m->SetIncomplete();
    }
  if (!MultiStageCircles.empty())
    if (MultiStageCircle* first = MultiStageCircles.front().get()) first->SetCurrent();
}

void StageProgressUI::Init() {
  // Later calls return here, so the row and its progress survive another Show.
  if (Initialized) return;
  Initialized = true;
  SetActive(SingleStage, false);
  SetActive(MultiStage, false);
  if (!IsMultiStageMode()) {
    SetActive(SingleStage, true);
    return;
  }
  SetActive(MultiStageCircle1, false);
  SetActive(MultiStageCircle2, false);
  SetActive(MultiStageCircle3, false);
  MyStageManager* sm = MyStageManager::Instance();
  const int count = sm ? sm->MultiStageCount() : 1;
  engine::Log::Info("MultiStageCount: " + std::to_string(count));
  MultiStageShow(count);
  SetActive(MultiStage, true);
  SetupPlayCircleRows();
  // Needs the index lists that SetupPlayCircleRows has just filled. It also resets the ear's
  // circles to incomplete, so the first one is marked current afterwards.
  SetEarCircles(MultiStageIndex, true);
  MultiStagePlayCircleIndex = 0;
  if (PlayCircle* first = RowCircle(0)) {
    first->SetCurrent();
    CurrentPlayCircle = first;
  }
}

// Returns null when no row is chosen or the index lies outside it, which lets Next step past the
// last circle without a check of its own.
PlayCircle* StageProgressUI::RowCircle(int index) const {
  Velmora::MultiStagePlayCircles* row = MultiStagePlayCircles.get();
  if (!row || index < 0 || index >= static_cast<int>(row->PlayCircles.size())) return nullptr;
  return row->PlayCircles[static_cast<size_t>(index)].get();
}

MultiStageBar* StageProgressUI::CurrentBar() const {
  if (MultiStageIndex < 0 || MultiStageIndex >= static_cast<int>(MultiStageBars.size())) return nullptr;
  return MultiStageBars[static_cast<size_t>(MultiStageIndex)].get();
}

// Becoming current resets the ear's circles and enlarges them; ceasing to be current just shrinks
// them, so their complete marks stay.
void StageProgressUI::SetEarCircles(int ear, bool current) {
  if (ear < 0 || ear >= static_cast<int>(MultiStageSettings.size())) return;
  for (int index : MultiStageSettings[static_cast<size_t>(ear)]) {
    if (PlayCircle* c = RowCircle(index)) {
      if (current) {
        c->SetIncomplete();
        c->SetDefaultSize();
      } else {
        c->SetMiniSize();
      }
    }
  }
  if (ear < static_cast<int>(MultiStageBars.size()))
    if (MultiStageBar* bar = MultiStageBars[static_cast<size_t>(ear)].get()) {
      if (current)
        bar->SetDefaultSize();
      else
        bar->SetMiniSize();
    }
}

void StageProgressUI::SetupPlayCircleRows() {
  // Old state is cleared before the early returns below, so a failed setup leaves no row and
  // RowCircle answers null.
  for (auto& row : PlayCircleRows) SetActive(row, false);
  MultiStageSettings.clear();
  MultiStagePlayCircles = nullptr;
  MyStageManager* sm = MyStageManager::Instance();
  if (!sm || sm->MultiStages.empty()) return;

  // Playing order: the current ear (the last entry) first, then the others.
  std::vector<Velmora::Stage*> ears;
  if (Velmora::Stage* current = sm->MultiStages.back().get()) ears.push_back(current);
  // Stops short of the last entry, which is already in the list: stages A, B, C give the order C,
  // A, B.
  for (size_t i = 0; i + 1 < sm->MultiStages.size(); ++i)
    if (Velmora::Stage* s = sm->MultiStages[i].get()) ears.push_back(s);
  int total = 0;
  for (Velmora::Stage* s : ears) total += s->ClearNum();
  if (total < 1 || total > static_cast<int>(PlayCircleRows.size())) {
    engine::Log::Warning("StageProgressUI: no circle row for " + std::to_string(total) + " steps");
    return;
  }
  // Rows are ordered by circle count, starting at one: ears of 2, 1 and 2 steps total 5 and use
  // entry 4.
  MultiStagePlayCircles = PlayCircleRows[static_cast<size_t>(total - 1)];
  SetActive(MultiStagePlayCircles, true);

  // Must precede the bars, which are laid out from the indices collected here.
  AssignRowCircles(ears);
  LayMultiStageBars();
}

// The row's circles in playing order, each ear's steps after the previous
// ear's; MultiStageSettings gets each ear's circle indices.
void StageProgressUI::AssignRowCircles(const std::vector<Velmora::Stage*>& ears) {
  // Ears of 2, 1 and 2 steps get the index lists {0, 1}, {2} and {3, 4}.
  int stepsSoFar = 0;
  for (Velmora::Stage* ear : ears) {
    std::vector<int> indices;
    for (int j = 0; j < ear->ClearNum(); ++j) {
      const int index = stepsSoFar + j;
      if (PlayCircle* c = RowCircle(index)) {
        c->SetIcon(ear->StageTypes[static_cast<size_t>(j)]);
        c->SetAfterStage();
        c->SetMiniSize();
      }
      // Recorded even when the circle is missing, so the list's size still equals the ear's step
      // count.
      indices.push_back(index);
    }
    stepsSoFar += ear->ClearNum();
    MultiStageSettings.push_back(std::move(indices));
  }
}

// Each ear's bar spans its first to its last circle; unused bars stay off.
void StageProgressUI::LayMultiStageBars() {
  for (size_t k = 0; k < MultiStageBars.size(); ++k) {
    MultiStageBar* bar = MultiStageBars[k].get();
    if (!bar) continue;
    const bool used = k < MultiStageSettings.size() && !MultiStageSettings[k].empty();
    bar->gameObject().SetActive(used);
    if (!used) continue;
    bar->SetMiniSize();
    PlayCircle* first = RowCircle(MultiStageSettings[k].front());
    PlayCircle* last = RowCircle(MultiStageSettings[k].back());
    auto* a = first ? first->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* b = last ? last->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!a || !b) continue;
    // Circles at x -100 and 50 give a centre of -25 and a width of 150. An ear with one step has
    // the same circle at both ends and so a width of 0.
    const engine::Vector2 mid = (a->anchoredPosition + b->anchoredPosition) * 0.5f;
    const float width = std::abs(b->anchoredPosition.x - a->anchoredPosition.x);
    for (engine::Image* image : {bar->ImageBar.get(), bar->ImageBarBG.get()}) {
      if (!image) continue;
      if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = mid;
        rect->SetSizeWithCurrentAnchors(0, width);
      }
    }
    if (engine::Image* fill = bar->ImageBar.get()) fill->fillAmount = 0.0f;
  }
}

// Completes the current circle, advances the counters, then fills the bars and marks the following
// circle. Fills are computed from the already increased Index.
void StageProgressUI::Next() {
  const int c = static_cast<int>(PlayCircles.size());
  // Also covers an empty circle list, as long as Index is not negative.
  if (Index >= c) return;
  if (PlayCircle* circle = PlayCircles[static_cast<size_t>(Index)].get()) circle->SetComplete();
  Index += 1;

  if (IsMultiStageMode()) {
    if (PlayCircle* done = RowCircle(MultiStagePlayCircleIndex)) done->SetComplete();
    MultiStagePlayCircleIndex += 1;
    if (MultiStageBar* bar = CurrentBar())
      if (engine::Image* fill = bar->ImageBar.get()) {
        const int n = MultiStageIndex < static_cast<int>(MultiStageSettings.size())
                          ? static_cast<int>(MultiStageSettings[static_cast<size_t>(MultiStageIndex)].size())
                          : c;
        // The fill counts gaps between circles: with n = 3, Index 1 gives 0.5 and Index 2 gives 1.
        // An ear with one step has no gap, so it fills at once instead of dividing by zero.
        const float to = n <= 1 ? 1.0f : static_cast<float>(Index) / static_cast<float>(n - 1);
        engine::tween::Kill(*fill);
        engine::tween::FillAmount(*fill, to, BarFillDuration);
      }
    if (PlayCircle* next = RowCircle(MultiStagePlayCircleIndex)) {
      next->SetCurrent();
      CurrentPlayCircle = next;
    }
  }

  // A single circle has no bar, and after the last step there is no circle left to mark.
  if (c == 1 || Index >= c) return;
  if (engine::Image* bar = PlayBar.get()) {
    engine::tween::Kill(*bar);
    engine::tween::FillAmount(*bar, static_cast<float>(Index) / static_cast<float>(c - 1), BarFillDuration);
  }
  if (PlayCircle* circle = PlayCircles[static_cast<size_t>(Index)].get()) {
    circle->SetCurrent();
    CurrentPlayCircle = circle;
  }
}

// Completes the ear's marker and moves to the next ear. With one marker, or after the last, the
// index still advances but the display stays as it is.
void StageProgressUI::MultiStageNext() {
  const int markers = static_cast<int>(MultiStageCircles.size());
  if (MultiStageIndex >= 0 && MultiStageIndex < markers)
    if (MultiStageCircle* m = MultiStageCircles[static_cast<size_t>(MultiStageIndex)].get()) m->SetComplete();
  MultiStageIndex += 1;
  if (markers == 1 || MultiStageIndex >= markers) return;
  if (MultiStageCircle* m = MultiStageCircles[static_cast<size_t>(MultiStageIndex)].get()) m->SetCurrent();
  if (engine::Image* bar = PlayBar.get()) {
    engine::tween::Kill(*bar);
    bar->fillAmount = 0.0f;
  }
  SetEarCircles(MultiStageIndex, true);
  // The ear just left shrinks back to mini size along with its bar.
  SetEarCircles(MultiStageIndex - 1, false);
  // Next has already moved this index past the finished ear's last step, so it points at the new
  // ear's first circle. Marking comes last because SetEarCircles has just reset that circle to
  // incomplete.
  if (PlayCircle* next = RowCircle(MultiStagePlayCircleIndex)) {
    next->SetCurrent();
    CurrentPlayCircle = next;
  }
}

}  // namespace Velmora
