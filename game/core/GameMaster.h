#pragma once
// GameMaster: the state of the running game — feature switches and ad-rule
// settings, the clinic scene's objects that other components reach through
// it, the flags of the current stage, the player's saved progress — and the
// flow of one stage from scene start to clear, fail or skip.
//
// Every stage is played in a fresh load of the game scene, so a GameMaster
// and its flags live for one stage; what outlives a stage is in the saved
// progress (the encrypted preferences).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"
#include "sdk/core/SingletonComponent.h"

namespace engine {
class GameObject;
class Light;
class ParticleEffect;
}  // namespace engine

namespace Velmora {

class SceneChange;
class MyCamera;
class Human;
class Earpick;
class EnvironmentController;
class Stage;
class ClinicRoomSkinFloor;

class GameMaster : public Tidekit::SingletonComponent<GameMaster> {
 public:
  static constexpr std::string_view ClassName = "GameMaster";

  // Saved-value keys.
  static constexpr std::string_view StageNumKey = "StageNum";
  static constexpr std::string_view CoinNumKey = "CoinNum";
  static constexpr std::string_view ClinicRoomSkinKeyPrefix = "ClinicRoomSkin";
  static constexpr std::string_view VIPKeyPrefix = "VIPKeyPrefix";
  static constexpr std::string_view SelectToolSkinKeyPrefix = "SelectToolSkinKeyPrefix";
  static constexpr std::string_view EnabledToolSkinKeyPrefix = "EnabledToolSkinKeyPrefix";
  static constexpr std::string_view GetSkinIndexKey = "GetSkinIndex";

  // Rewarded-ad placements of the game's screens.
  static constexpr std::string_view RewardSkipLevel = "SkipLevel";
  static constexpr std::string_view RewardVipCustomer = "VipCustomer";
  static constexpr std::string_view RewardGetCoin = "GetCoin";
  static constexpr std::string_view RewardSpinRoulette = "SpinRoulette";
  static constexpr std::string_view RewardGetTool = "GetTool";
  static constexpr std::string_view RewardGetSkin = "GetSkin";
  static constexpr std::string_view RewardUnlockToolSkin = "UnlockToolSkin";
  static constexpr std::string_view RewardUpgradeClinicRoomSkin = "UpgradeClinicRoomSkin";
  static constexpr std::string_view RewardRoomItemUpgrade = "RoomItemUpgrade";

  // ---- Settings (defaults of a new component; the builder applies
  // assets/Settings/GameMaster.json over them) ----
  bool IsMultiStageMode = true;
  bool IsToolAndSkinGaugeMode = false;
  bool UseRoomSkinViewMode = true;
  bool UseRewardUnlockToolSkin = false;
  bool UseRewardRoulette = true;
  float IntervalFromLastInterstitialAdSeconds = 10;
  float IntervalFromInstallSeconds = 60;
  float IntervalFromOpenSeconds = 30;
  int CountFromLastInterstitialAd = 6;
  float IntervalFromRewardAdSeconds = 60;
  bool UseRewardGetTool = false;
  bool UsePreAdsDialog = false;
  /// Editor switches behind the read-only IsDevelopMode / UseRemoteConfig.
  bool _IsDevelopMode = false;
  bool _UseRemoteConfig = false;
  [[nodiscard]] bool IsDevelopMode() const;
  [[nodiscard]] bool UseRemoteConfig() const;

  // ---- Scene references (set by the scene builder) ----
  engine::Ref<Velmora::SceneChange> _SceneChange;
  engine::Ref<Velmora::MyCamera> _MyCamera;
  engine::Ref<Velmora::Human> _Human;
  engine::Ref<Velmora::Earpick> _EarPick;
  engine::Ref<engine::GameObject> _Tray;
  engine::Ref<engine::GameObject> _KePoint;
  engine::Ref<engine::GameObject> _PorokusoPoint;
  engine::Ref<Velmora::EnvironmentController> _EnvironmentController;
  engine::Ref<engine::Light> _MainLight;
  engine::Ref<engine::Light> _DarkLight;
  engine::Ref<engine::Light> _PointLight;
  engine::Ref<engine::GameObject> _Room;
  engine::Ref<engine::ParticleEffect> _ConfettiCracker;
  engine::Ref<engine::ParticleEffect> _ConfettiShower;
  std::vector<engine::Ref<engine::ParticleEffect>> _HeartStreams;
  engine::Ref<engine::GameObject> _CoinsOnTray;
  engine::Ref<engine::GameObject> _KatakusoOnTray;
  engine::Ref<engine::GameObject> _DarkEarFilter;
  engine::MaterialPtr _GoldMaterial;
  engine::Ref<Velmora::ClinicRoomSkinFloor> _ClinicRoomSkinFloor;
  /// The station floor's object: its active children name the room items
  /// that ReloadClinicSkin shows.
  engine::Ref<engine::GameObject> _ClinicRoomSkinFloorStation;

  [[nodiscard]] Velmora::SceneChange* SceneChange() const;
  [[nodiscard]] Velmora::MyCamera* MyCamera() const;
  [[nodiscard]] Velmora::Human* Human() const;
  [[nodiscard]] Velmora::Earpick* EarPick() const;
  [[nodiscard]] engine::GameObject* Tray() const;
  [[nodiscard]] engine::GameObject* KePoint() const;
  [[nodiscard]] engine::GameObject* PorokusoPoint() const;
  [[nodiscard]] Velmora::EnvironmentController* EnvironmentController() const;
  [[nodiscard]] engine::Light* MainLight() const;
  [[nodiscard]] engine::Light* DarkLight() const;
  [[nodiscard]] engine::Light* PointLight() const;
  [[nodiscard]] engine::GameObject* Room() const;
  [[nodiscard]] engine::ParticleEffect* ConfettiCracker() const;
  [[nodiscard]] engine::ParticleEffect* ConfettiShower() const;
  [[nodiscard]] const std::vector<engine::Ref<engine::ParticleEffect>>& HeartStreams() const;
  [[nodiscard]] engine::GameObject* CoinsOnTray() const;
  [[nodiscard]] engine::GameObject* KatakusoOnTray() const;
  [[nodiscard]] engine::GameObject* DarkEarFilter() const;
  [[nodiscard]] const engine::MaterialPtr& GoldMaterial() const;
  [[nodiscard]] Velmora::ClinicRoomSkinFloor* ClinicRoomSkinFloor() const;
  [[nodiscard]] engine::GameObject* ClinicRoomSkinFloorStation() const;

  // ---- Stage flags ----
  bool StartFlag = false;  ///< the player may operate the tool
  bool FaildFlag = false;  ///< the stage has been failed
  void SetStartFlag(bool flag) { StartFlag = flag; }
  /// The clear sequence has begun (a clear, or a skip): a tool entrance
  /// still under way neither offers an interstitial nor arms the tool.
  [[nodiscard]] bool ClearStarted() const { return clearStarted_; }

  // ---- Saved progress ----
  [[nodiscard]] int StageNum() const;
  void SetStageNum(int value);
  [[nodiscard]] int CoinNum() const;
  void SetCoinNum(int value);
  [[nodiscard]] int Coin() const { return CoinNum(); }
  void AddCoin(int coin);
  void SubCoin(int coin);
  [[nodiscard]] bool HasCoin(int coin) const;
  [[nodiscard]] int GetClinicRoomSkin(ClinicRoomSkin clinicRoomSkin) const;
  void SetClinicRoomSkin(ClinicRoomSkin clinicRoomSkin, int value);
  void AddClinicRoomSkin(ClinicRoomSkin skin);
  void SkipClinicRoomSkin(ClinicRoomSkin skin);
  [[nodiscard]] bool HasClinickSkin(ClinicRoomSkin skin) const;
  [[nodiscard]] bool HasSkin(ClinicRoomSkin skin) const;
  [[nodiscard]] int GetVIP(int level) const;
  void SetVIP(int level, int value);
  void SetVIP(int level);
  void SkipVIP(int level);
  [[nodiscard]] int GetSelectToolSkin(StageType stageType) const;
  void SetSelectToolSkin(StageType stageType, int value);
  [[nodiscard]] int GetEnabledToolSkin(StageType stageType, int skinIndex) const;
  void SetEnabledToolSkin(StageType stageType, int skinIndex, int value);
  [[nodiscard]] int GetSkinIndex() const;
  void SetSkinIndex(int value);

  // The saved keys, as stored.
  [[nodiscard]] static std::string ClinicRoomSkinKey(ClinicRoomSkin skin);
  [[nodiscard]] static std::string VIPKey(int level);
  [[nodiscard]] static std::string SelectToolSkinKey(StageType stageType);
  [[nodiscard]] static std::string EnabledToolSkinKey(StageType stageType, int skinIndex);

  // ---- Derived values (from the saved stage number, on every read) ----
  [[nodiscard]] Velmora::Stage* Stage() const;
  [[nodiscard]] int Level() const { return StageNum() + 1; }
  [[nodiscard]] bool IsFirstStage() const { return StageNum() == 0; }
  [[nodiscard]] bool IsUpgradeRoomHideLevel() const { return StageNum() == 0; }
  [[nodiscard]] bool IsReviewLevel() const;
  [[nodiscard]] bool IsSkinFloorStart() const;
  [[nodiscard]] bool IsRewardBasedVideoLoaded() const;
  [[nodiscard]] int GetClearNum() const;

  // ---- Flow ----
  void Start() override;
  void AfterStart();
  void Init();
  void ShowStart();
  void SetSkins();
  void ReloadClinicSkin();
  void SkinGetCheck(ClinicRoomSkin clinicRoomSkin);
  void GameStart();
  void ToolClearWithInterstitial(std::function<void()> callback);
  void GameClearWithInterstitial();
  bool MoveNextEar();
  void StageSkip();
  void GameFaild();
  /// The clear sequence (also started by StageSkip).
  void GameClear();
  void StageSuccess();
  void AddStage() { StageSuccess(); }
  void ShowRewardVideo(std::string_view key, std::function<void()> onSuccess, std::function<void()> onFailuer);
  void SetDark(bool enabled);

  // ---- Debug ----
  void DebugReset();
  void DebugUnlockAllSkin();

  /// Set when the current stage could not be loaded (broken content): the
  /// message names the resource, row and column. The stage does not start.
  [[nodiscard]] const std::string& LoadError() const { return loadError_; }

 private:
  engine::Routine StartSequence();
  /// Hears the remote configuration's fetch out (asking for one if nobody
  /// has): its values applied on success, the defaults kept on failure.
  void ListenForRemoteConfig();
  /// The wait for the remote configuration is over: the stage starts with
  /// what the game has now.
  void EndFetch();
  engine::Routine GameStartSequence();
  engine::Routine GameClearSequence();
  engine::Routine GameFaildSequence();
  void ApplyRemoteConfig();
  std::string loadError_;
  bool fetchEnded_ = false;
  bool clearStarted_ = false;
};

}  // namespace Velmora
