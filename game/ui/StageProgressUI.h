#pragma once
// StageProgressUI: the progress display shown while an ear is played — a
// circle per tool step joined by a bar, and in multi-stage mode a marker per
// ear of the group over one row of circles for all its steps, with a bar per
// ear. The small pieces (circle, ear marker, bar, circle row) are here too.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Velmora {

class Stage;

/// One step circle: the tool's icon on a coloured disc, with a check mark.
class PlayCircle : public engine::Behaviour {
 public:
  static constexpr float DefaultSize = 0.75f;
  static constexpr float MiniSize = 0.5f;
  static constexpr float CompleteIconAlpha = 0.3f;

  engine::Ref<engine::Image> ImageIcon;
  engine::Ref<engine::Image> ImageIconBG;
  engine::Ref<engine::Image> ImageCheck;
  /// A short name of the tool under the icon, for screens whose renderer
  /// draws no tool pictures; optional.
  engine::Ref<engine::Text> IconLabel;
  // The icon sprites of the tools (engine::Image sprite names).
  std::string IconCotton = "cotton";
  std::string IconCutter = "cutter";
  std::string IconLaser = "laser";
  std::string IconDrill = "drill";
  std::string IconTweezers = "tweezers";
  std::string IconDisinfect = "spray";
  engine::Color ColorIncomplete{0.85f, 0.87f, 0.90f, 1};
  engine::Color ColorCurrent{1.00f, 0.84f, 0.35f, 1};
  engine::Color ColorComplete{0.36f, 0.78f, 0.47f, 1};
  engine::Color ColorAfterStage{0.72f, 0.74f, 0.78f, 1};

  void SetIcon(StageType stageType);
  /// The short name IconLabel shows for a tool ("Swab", "Laser", ...).
  [[nodiscard]] static const char* ToolLabel(StageType stageType);
  void SetIncomplete();
  void SetCurrent();
  void SetComplete();
  void SetAfterStage();
  void SetDefaultSize();
  void SetMiniSize();

 private:
  void SetBackground(const engine::Color& color);
  engine::Vector3 checkScale_{1};
  bool checkScaleKnown_ = false;
};

/// One ear marker of a group.
class MultiStageCircle : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> ImageCircle1;
  engine::Ref<engine::Image> ImageCircle2;
  engine::Ref<engine::Image> ImageCircle3;
  engine::Color ColorWhite{1, 1, 1, 1};
  engine::Color ColorIncomplete{0.85f, 0.87f, 0.90f, 1};
  engine::Color ColorCurrent{1.00f, 0.84f, 0.35f, 1};
  engine::Color ColorComplete{0.36f, 0.78f, 0.47f, 1};

  void SetIncomplete();
  void SetCurrent();
  void SetComplete();

 private:
  /// Only the images given are active, in the colours given.
  void Set(engine::Image* first, engine::Color firstColor, engine::Image* second, engine::Color secondColor);
};

/// The bar of one ear in a group's row.
class MultiStageBar : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> ImageBarBG;
  engine::Ref<engine::Image> ImageBar;

  void SetDefaultSize();
  void SetMiniSize();
};

/// A prepared row of step circles.
class MultiStagePlayCircles : public engine::Behaviour {
 public:
  std::vector<engine::Ref<PlayCircle>> PlayCircles;
};

class StageProgressUI : public engine::Behaviour {
 public:
  static constexpr float BarFillDuration = 2.0f;

  // ---- Single-ear layout ----
  engine::Ref<PlayCircle> PlayCircle1;
  engine::Ref<PlayCircle> PlayCircle2;
  engine::Ref<PlayCircle> PlayCircle3;
  engine::Ref<engine::Image> PlayBar;
  engine::Ref<engine::GameObject> PlayBarFrame;
  engine::Ref<engine::GameObject> SingleStage;

  // ---- Group layout ----
  engine::Ref<engine::GameObject> MultiStage;
  engine::Ref<MultiStageCircle> MultiStageCircle1;
  engine::Ref<MultiStageCircle> MultiStageCircle2;
  engine::Ref<MultiStageCircle> MultiStageCircle3;
  /// Entry k holds a row of k + 1 circles.
  std::vector<engine::Ref<Velmora::MultiStagePlayCircles>> PlayCircleRows;
  /// One bar per ear of a group.
  std::vector<engine::Ref<MultiStageBar>> MultiStageBars;

  // ---- State ----
  std::vector<engine::Ref<PlayCircle>> PlayCircles;
  int Index = 0;
  int MultiStageIndex = 0;
  std::vector<engine::Ref<MultiStageCircle>> MultiStageCircles;
  engine::Ref<PlayCircle> CurrentPlayCircle;
  engine::Ref<Velmora::MultiStagePlayCircles> MultiStagePlayCircles;
  int MultiStagePlayCircleIndex = 0;
  /// Per ear, the indices of its circles in the row.
  std::vector<std::vector<int>> MultiStageSettings;
  bool Initialized = false;

  /// Lays the display out for the current stage's steps and shows it.
  void Show();
  /// Builds the group layout, once per scene.
  void Init();
  /// One step done.
  void Next();
  /// One ear of the group done.
  void MultiStageNext();
  void ResetIndex() { Index = 0; }
  void Hide();
  /// Shows the ear markers of a group of `count` ears.
  void MultiStageShow(int count);
  void SetupPlayCircleRows();

 private:
  [[nodiscard]] bool IsMultiStageMode() const;
  [[nodiscard]] MultiStageBar* CurrentBar() const;
  [[nodiscard]] PlayCircle* RowCircle(int index) const;
  void SetEarCircles(int ear, bool current);
  // The phases of SetupPlayCircleRows once the row is chosen.
  void AssignRowCircles(const std::vector<Stage*>& ears);
  void LayMultiStageBars();
};

}  // namespace Velmora
