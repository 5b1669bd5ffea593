#pragma once
// RevealStageBuilder: the 3D side of the reveal screens ("RevealStage"), far
// behind the clinic in front of the reveal camera position — the backdrops,
// the new-tool view with every tool in its real skins, the coin bundle and
// confetti, and the clinic-room item view with a model of each item.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class NewSkinView;
class NewToolView;
struct SceneContext;

/// What the reveal stage hands to the UIManager.
struct RevealViews {
  NewToolView* toolView = nullptr;
  NewSkinView* skinView = nullptr;
  engine::GameObject* toolBg = nullptr;
  engine::GameObject* skinBg = nullptr;
};

class RevealStageBuilder {
 public:
  /// Builds the stage and adds "RevealStage" to the context.
  static RevealViews Build(SceneContext& context);

 private:
  static engine::GameObject& BuildStageRoot(SceneContext& context);
  static void BuildBackdrops(RevealViews& views, engine::Transform& stage);
  static NewToolView& BuildToolView(engine::Transform& stage);
  static void BuildToolModels(NewToolView& view, engine::Transform& viewRoot);
  static NewSkinView& BuildSkinView(engine::Transform& stage);
};

}  // namespace Velmora
