#pragma once
// SkinSettingScreenBuilder: the tool skin settings screen — the "SKINS"
// button at the right edge, the panel with the row of tools and the ten skin
// buttons, and, in front of the room view, the backdrop with the six tools'
// display models — and the small skin upgrade panel.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class ButtonSelectTool;
class ButtonSkin;
class IToolSkin;
class SkinSettingObject;
class SkinSettingUI;
class SkinUpgradeUI;
struct SceneContext;

class SkinSettingScreenBuilder {
 public:
  /// The hidden "SkinSettingUI" screen filling `safe`; its display models
  /// stand in front of the main camera.
  static SkinSettingUI& Build(SceneContext& context, engine::Transform& safe);
  /// The hidden "SkinUpgradeUI" panel in the middle of `safe`.
  static SkinUpgradeUI& BuildSkinUpgradePanel(engine::Transform& safe);

 private:
  static SkinSettingObject& BuildModels(engine::GameObject& holder);
  static void BuildOpenButton(SkinSettingUI& screen, engine::Transform& root);
  static engine::GameObject& BuildPanel(SkinSettingUI& screen, engine::Transform& root);
  static void BuildToolRow(SkinSettingUI& screen, engine::Transform& panel, SkinSettingObject& models);
  static ButtonSelectTool& ToolButton(engine::Transform& row, int index, SkinSettingUI& screen, IToolSkin* model);
  static ButtonSkin& SkinButton(engine::Transform& panel, int index, SkinSettingUI& screen);
};

}  // namespace Velmora
