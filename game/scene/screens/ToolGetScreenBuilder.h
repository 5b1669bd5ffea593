#pragma once
// ToolGetScreenBuilder: the reveal of a new tool, a coin bonus or a new tool
// skin — the titles over the 3D preview, "Tap to continue" and the choice
// buttons — and the veil that lies over every reveal preview.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class ToolGetUI;

class ToolGetScreenBuilder {
 public:
  /// The hidden "CanvasToolGetBG": one even veil over the whole preview, so
  /// that the titles read against the sunburst without cutting it into bands.
  static engine::GameObject& BuildVeil(engine::Transform& screens);
  /// The hidden "ToolGetUI" screen filling `screens`.
  static ToolGetUI& Build(engine::Transform& screens);

 private:
  static void BuildToolsGroup(ToolGetUI& toolGet, engine::Transform& root);
  static void BuildSkinsGroup(ToolGetUI& toolGet, engine::Transform& root);
  static void BuildTapToContinue(ToolGetUI& toolGet, engine::Transform& root);
  static void BuildChoice(ToolGetUI& toolGet, engine::Transform& root);
};

}  // namespace Velmora
