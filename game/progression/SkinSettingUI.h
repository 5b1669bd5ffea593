#pragma once
// SkinSettingUI: the tool skin settings screen of the start screen. A row of
// tool buttons picks the tool, a row of skin buttons picks its skin; a 3D
// model of the tool stands in front of a backdrop while the clinic room and
// the patient are hidden. Owned skins are equipped at once, on the real tool
// (the tool controller's own object) and on the model, and saved per tool.
// With the game master's UseRewardUnlockToolSkin on, a locked skin can be
// unlocked by a rewarded ad; otherwise locked skins come only from the clear
// screen's skin gauge.
#include <array>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Velmora {

class ButtonSelectTool;
class ButtonSkin;
class SkinSettingObject;
class IToolSkin;

class SkinSettingUI : public engine::Behaviour {
 public:
  /// Number of skin buttons the layout binds (SetSkinDefault, SetSkin1..8).
  static constexpr int SkinButtonCount = 9;

  /// One tool button's rule: the tool's stage type, the name shown, and the
  /// level above which the button appears.
  struct ToolEntry {
    StageType stageType;
    std::string_view name;
    int shownAboveLevel;
  };
  /// In the row's order: swab, cutter, laser, drill, tweezers, sanitizer.
  static constexpr std::array<ToolEntry, 6> ToolEntries = {{{StageType::Cotton, "Swab", 0},
                                                            {StageType::Cutter, "Cutter", 2},
                                                            {StageType::Laser, "Laser", 5},
                                                            {StageType::Drill, "Drill", 10},
                                                            {StageType::BugTweezers, "Tweezers", 17},
                                                            {StageType::Disinfect, "Sanitizer", 25}}};
  /// Whether the tool button of `stageType` shows at `level` (develop mode
  /// shows every one).
  [[nodiscard]] static bool IsToolButtonShown(StageType stageType, int level, bool developMode);

  engine::Ref<engine::Button> _ButtonOpen;
  engine::Ref<engine::GameObject> _Panel;
  engine::Ref<engine::GameObject> _SkinSettingUIBG;
  engine::Ref<engine::Text> _TextToolName;
  /// Shown for a moment when a question-mark skin is tapped.
  engine::Ref<engine::GameObject> _LockedHint;
  static constexpr float LockedHintSeconds = 1.6f;

  engine::Ref<ButtonSelectTool> _ButtonSelectToolCotton;
  engine::Ref<ButtonSelectTool> _ButtonSelectToolCutter;
  engine::Ref<ButtonSelectTool> _ButtonSelectToolDrill;
  engine::Ref<ButtonSelectTool> _ButtonSelectToolLeaser;
  engine::Ref<ButtonSelectTool> _ButtonSelectToolTweezers;
  engine::Ref<ButtonSelectTool> _ButtonSelectToolDisinfect;

  /// Index = skin index.
  std::vector<engine::Ref<ButtonSkin>> _ButtonSkins;
  engine::Ref<Velmora::SkinSettingObject> _SkinSettingObject;

  /// The real tool being edited (the tool controller's tool) and its model.
  engine::Ref<Velmora::IToolSkin> IToolSkin;
  engine::Ref<Velmora::IToolSkin> IToolSkinModel;
  StageType SelectedStageType = StageType::Cotton;

  // ---- Called by the game flow ----
  /// From the second stage on: the open button at the right edge, the
  /// screen and the open button on.
  void Show();
  /// The screen and the open button off.
  void Hide();

  // ---- Bound in the layout ----
  void OpenSkinSetting();
  void CloseSkinSetting();
  void SelectToolCotton();
  void SelectToolCutter();
  void SelectToolLeaser();
  void SelectToolDrill();
  void SelectToolTweezers();
  void SelectToolDisinfect();
  void SetSkinDefault() { SetSkin(0); }
  void SetSkin1() { SetSkin(1); }
  void SetSkin2() { SetSkin(2); }
  void SetSkin3() { SetSkin(3); }
  void SetSkin4() { SetSkin(4); }
  void SetSkin5() { SetSkin(5); }
  void SetSkin6() { SetSkin(6); }
  void SetSkin7() { SetSkin(7); }
  void SetSkin8() { SetSkin(8); }
  /// A skin button tapped: equips an owned skin; a locked one is offered
  /// for a rewarded ad when that is allowed.
  void SetSkin(int index);

  void ShowPanel();
  void HidePanel();
  void ShowButtonOpen();
  void HideButtonOpen();
  void UnSelectAll();
  void HideAllModel();
  /// Skin buttons for the tool being edited: one per skin, locked or
  /// owned, the equipped one selected and shown on the model.
  void SelectSkinButton();
  void SetImageIcon(ButtonSelectTool& buttonSelectTool);

  /// The tool button of a stage type (null for a type with no tool).
  [[nodiscard]] ButtonSelectTool* ToolButton(StageType stageType) const;
  /// The panel is open.
  [[nodiscard]] bool IsOpen() const;

 private:
  void SelectTool(StageType stageType, std::string_view name);
  void UnlockByReward(int index);
  void ShowLockedHint();

  engine::Tween lockedHintTimer_;
};

}  // namespace Velmora
