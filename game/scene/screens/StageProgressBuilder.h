#pragma once
// StageProgressBuilder: the progress display of the HUD. One ear shows three
// step circles on a bar; a group of ears shows a marker per ear over one row
// of circles for all the group's steps, with a bar per ear between them.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Velmora {

class MultiStageCircle;
class PlayCircle;
class StageProgressUI;

class StageProgressBuilder {
 public:
  /// The "StageProgressUI" object near the top of `hud`, hidden.
  static StageProgressUI& Build(engine::Transform& hud);

 private:
  static void BuildSingleStage(StageProgressUI& progress, engine::Transform& root);
  static void BuildMultiStage(StageProgressUI& progress, engine::Transform& root);
  static void BuildMultiStageBars(StageProgressUI& progress, engine::Transform& rowsFrame);
  static void BuildPlayCircleRows(StageProgressUI& progress, engine::Transform& rowsFrame);
  static PlayCircle& MakePlayCircle(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                                    float size);
  static MultiStageCircle& MakeEarMarker(const std::string& name, engine::Transform& parent, engine::Vector2 position);
};

}  // namespace Velmora
