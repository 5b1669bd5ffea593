#pragma once
// UIManager: the registry through which the game reaches every screen, and
// the owner of the stage's small screens. Every reference is set by the
// scene builder; the read-only properties return null when a screen is not
// in the scene.
#include <string_view>

#include "engine/scene/Ref.h"
#include "sdk/core/SingletonComponent.h"

namespace engine {
class GameObject;
class Canvas;
}  // namespace engine

namespace Velmora {

class ClearUI;
class RetryUI;
class CoinUI;
class StartButton;
class StageProgressUI;
class SkipUI;
class NewToolView;
class NewSkinView;
class TutorialFinger;
class ToolGetUI;
class SkinGetUI;
class VipCustomerUI;
class SkinUpgradeUI;
class RoomItemUpgradeUI;
class LevelUI;
class SkinSettingUI;
class ClinicRoomSkinFloorUI;
class RouletPanel;
class LoadingUI;

class UIManager : public Tidekit::SingletonComponent<UIManager> {
 public:
  static constexpr std::string_view ClassName = "UIManager";
  static constexpr float RetryFadeDuration = 1.0f;

  engine::Ref<Velmora::ClearUI> _ClearUI;
  engine::Ref<Velmora::RetryUI> _RetryUI;
  engine::Ref<Velmora::CoinUI> _CoinUI;
  engine::Ref<Velmora::StartButton> _StartButton;
  engine::Ref<Velmora::StageProgressUI> _StageProgressUI;
  engine::Ref<Velmora::SkipUI> _SkipUI;
  engine::Ref<Velmora::NewToolView> _NewToolView;
  engine::Ref<Velmora::NewSkinView> _NewSkinView;
  engine::Ref<Velmora::TutorialFinger> _TutorialFinger;
  engine::Ref<Velmora::ToolGetUI> _ToolGetUI;
  /// The backdrop canvas of the get screens.
  engine::Ref<engine::GameObject> _CanvasToolGetBG;
  engine::Ref<Velmora::SkinGetUI> _SkinGetUI;
  engine::Ref<Velmora::VipCustomerUI> _VipCustomerUI;
  engine::Ref<Velmora::SkinUpgradeUI> _SkinUpgradeUI;
  engine::Ref<Velmora::RoomItemUpgradeUI> _RoomItemUpgradeUI;
  engine::Ref<engine::GameObject> _ToolGetBG;
  engine::Ref<engine::GameObject> _SkinGetBG;
  engine::Ref<Velmora::LevelUI> _LevelUI;
  engine::Ref<Velmora::SkinSettingUI> _SkinSettingUI;
  engine::Ref<Velmora::ClinicRoomSkinFloorUI> _ClinicRoomSkinFloorUI;
  engine::Ref<Velmora::RouletPanel> _RouletPanel;
  engine::Ref<Velmora::LoadingUI> _LoadingUI;

  [[nodiscard]] Velmora::ClearUI* ClearUI() const;
  [[nodiscard]] Velmora::RetryUI* RetryUI() const;
  [[nodiscard]] Velmora::CoinUI* CoinUI() const;
  [[nodiscard]] Velmora::StartButton* StartButton() const;
  [[nodiscard]] Velmora::StageProgressUI* StageProgressUI() const;
  [[nodiscard]] Velmora::SkipUI* SkipUI() const;
  [[nodiscard]] Velmora::NewToolView* NewToolView() const;
  [[nodiscard]] Velmora::NewSkinView* NewSkinView() const;
  [[nodiscard]] Velmora::TutorialFinger* TutorialFinger() const;
  [[nodiscard]] Velmora::ToolGetUI* ToolGetUI() const;
  [[nodiscard]] engine::GameObject* CanvasToolGetBG() const;
  [[nodiscard]] Velmora::SkinGetUI* SkinGetUI() const;
  [[nodiscard]] Velmora::VipCustomerUI* VipCustomerUI() const;
  [[nodiscard]] Velmora::SkinUpgradeUI* SkinUpgradeUI() const;
  [[nodiscard]] Velmora::RoomItemUpgradeUI* RoomItemUpgradeUI() const;
  [[nodiscard]] engine::GameObject* ToolGetBG() const;
  [[nodiscard]] engine::GameObject* SkinGetBG() const;
  [[nodiscard]] Velmora::LevelUI* LevelUI() const;
  [[nodiscard]] Velmora::SkinSettingUI* SkinSettingUI() const;
  [[nodiscard]] Velmora::ClinicRoomSkinFloorUI* ClinicRoomSkinFloorUI() const;
  [[nodiscard]] Velmora::RouletPanel* RouletPanel() const;
  [[nodiscard]] Velmora::LoadingUI* LoadingUI() const;

  /// Clear and retry screens off, progress display hidden.
  void Start() override;
  /// The fail: progress display hidden, the retry screen on, its icon
  /// fading in over 1 s.
  void OnRetryUI();
  /// One of the two reveal backdrops on, the other off.
  void SetToolGetBG();
  void SetSkinGetBG();
};

}  // namespace Velmora
