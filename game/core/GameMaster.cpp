/*
 * Stores the player's progress, answers questions derived from it and hands out the scene's
 * objects. Progress is not cached in the component: getters load from the encrypted preferences
 * and setters write straight back, so values outlive the GameMaster. Entries kept per skin, level
 * or tool share one key builder between reading and writing. Stage turns content that fails to
 * load into a null and a recorded error, and the values derived from the stage fall back when they
 * see that null.
 */
#include "game/core/GameMaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ClinicRoom.h"
#include "game/core/Ear.h"
#include "game/core/EnvironmentController.h"
#include "game/core/GameLinks.h"
#include "game/core/Human.h"
#include "game/core/MyCamera.h"
#include "game/core/MyStageManager.h"
#include "game/core/SceneChange.h"
#include "game/core/Stage.h"
#include "sdk/ads/AdManager.h"
#include "sdk/records/StageScoreManager.h"
#include "sdk/remote_config/RemoteConfigManager.h"
#include "sdk/storage/EncryptedPrefs.h"
#include "game/progression/ClinicRoomSkinFloor.h"
#include "game/tools/Earpick.h"

namespace Velmora {

using Prefs = Tidekit::IOUtility::EncryptedPrefs;

// ---- Read-only properties ----

bool GameMaster::IsDevelopMode() const { return _IsDevelopMode; }
bool GameMaster::UseRemoteConfig() const { return _UseRemoteConfig; }
// The return types are written with Velmora:: because inside the class the getter of the same name
// hides the type. The pointers are borrowed from the reference fields, so callers should test them
// for null.
Velmora::SceneChange* GameMaster::SceneChange() const { return _SceneChange.get(); }
Velmora::MyCamera* GameMaster::MyCamera() const { return _MyCamera.get(); }
Velmora::Human* GameMaster::Human() const { return _Human.get(); }
Velmora::Earpick* GameMaster::EarPick() const { return _EarPick.get(); }
engine::GameObject* GameMaster::Tray() const { return _Tray.get(); }
engine::GameObject* GameMaster::KePoint() const { return _KePoint.get(); }
engine::GameObject* GameMaster::PorokusoPoint() const { return _PorokusoPoint.get(); }
Velmora::EnvironmentController* GameMaster::EnvironmentController() const { return _EnvironmentController.get(); }
engine::Light* GameMaster::MainLight() const { return _MainLight.get(); }
engine::Light* GameMaster::DarkLight() const { return _DarkLight.get(); }
engine::Light* GameMaster::PointLight() const { return _PointLight.get(); }
engine::GameObject* GameMaster::Room() const { return _Room.get(); }
engine::ParticleEffect* GameMaster::ConfettiCracker() const { return _ConfettiCracker.get(); }
engine::ParticleEffect* GameMaster::ConfettiShower() const { return _ConfettiShower.get(); }
// Returns the member itself, not a copy, so the reference must not be kept beyond this GameMaster.
const std::vector<engine::Ref<engine::ParticleEffect>>& GameMaster::HeartStreams() const { return _HeartStreams; }
engine::GameObject* GameMaster::CoinsOnTray() const { return _CoinsOnTray.get(); }
engine::GameObject* GameMaster::KatakusoOnTray() const { return _KatakusoOnTray.get(); }
engine::GameObject* GameMaster::DarkEarFilter() const { return _DarkEarFilter.get(); }
const engine::MaterialPtr& GameMaster::GoldMaterial() const { return _GoldMaterial; }
Velmora::ClinicRoomSkinFloor* GameMaster::ClinicRoomSkinFloor() const { return _ClinicRoomSkinFloor.get(); }
engine::GameObject* GameMaster::ClinicRoomSkinFloorStation() const { return _ClinicRoomSkinFloorStation.get(); }

// ---- Saved progress ----

std::string GameMaster::ClinicRoomSkinKey(ClinicRoomSkin skin) {
  // The text of the enum value becomes part of the saved key, so changing what ToString returns
  // would cut players off from their saved skins.
  return std::string(ClinicRoomSkinKeyPrefix) + "_" + std::string(ToString(skin));
}
// The prefix constant holds its own name as text, so level 3 is stored under "VIPKeyPrefix_3".
// Existing saves depend on that exact spelling.
std::string GameMaster::VIPKey(int level) { return std::string(VIPKeyPrefix) + "_" + std::to_string(level); }
std::string GameMaster::SelectToolSkinKey(StageType stageType) {
  return std::string(SelectToolSkinKeyPrefix) + "_" + std::string(ToString(stageType));
}
// Tool and index together make the key, so index 4 of one tool and index 4 of another are separate
// entries.
std::string GameMaster::EnabledToolSkinKey(StageType stageType, int skinIndex) {
  return std::string(EnabledToolSkinKeyPrefix) + "_" + std::string(ToString(stageType)) + "_" +
         std::to_string(skinIndex);
}

// A player with no save reads 0, which is the first stage and Level 1.
int GameMaster::StageNum() const { return Prefs::LoadEncryptedInt(StageNumKey, 0); }
void GameMaster::SetStageNum(int value) { Prefs::SaveEncryptedInt(StageNumKey, value); }
int GameMaster::CoinNum() const { return Prefs::LoadEncryptedInt(CoinNumKey, 0); }
void GameMaster::SetCoinNum(int value) { Prefs::SaveEncryptedInt(CoinNumKey, value); }
void GameMaster::AddCoin(int coin) { SetCoinNum(CoinNum() + coin); }
// Does not check the balance; HasCoin is the test to make beforehand. It accepts an exact match:
// with 50 coins HasCoin(50) is true and SubCoin(50) leaves 0.
void GameMaster::SubCoin(int coin) { SetCoinNum(CoinNum() - coin); }
bool GameMaster::HasCoin(int coin) const { return CoinNum() >= coin; }

// 0 means never decided, 1 added and 2 skipped.
int GameMaster::GetClinicRoomSkin(ClinicRoomSkin clinicRoomSkin) const {
  return Prefs::LoadEncryptedInt(ClinicRoomSkinKey(clinicRoomSkin), 0);
}
void GameMaster::SetClinicRoomSkin(ClinicRoomSkin clinicRoomSkin, int value) {
  Prefs::SaveEncryptedInt(ClinicRoomSkinKey(clinicRoomSkin), value);
}
void GameMaster::AddClinicRoomSkin(ClinicRoomSkin skin) { SetClinicRoomSkin(skin, 1); }
void GameMaster::SkipClinicRoomSkin(ClinicRoomSkin skin) { SetClinicRoomSkin(skin, 2); }
// Compares with 1 and not with "non-zero", since a skipped skin is stored as 2 and is not owned.
// HasSkin makes the same test, so the two must change together.
bool GameMaster::HasClinickSkin(ClinicRoomSkin skin) const { return GetClinicRoomSkin(skin) == 1; }
bool GameMaster::HasSkin(ClinicRoomSkin skin) const { return GetClinicRoomSkin(skin) == 1; }

int GameMaster::GetVIP(int level) const { return Prefs::LoadEncryptedInt(VIPKey(level), 0); }
void GameMaster::SetVIP(int level, int value) { Prefs::SaveEncryptedInt(VIPKey(level), value); }
void GameMaster::SetVIP(int level) { SetVIP(level, 1); }
// Uses the same 1 and 2 as the room skins, so code reading GetVIP must tell the two apart and not
// just test for non-zero.
void GameMaster::SkipVIP(int level) { SetVIP(level, 2); }

// A tool with no saved choice reads 0, the same as one whose skin 0 was chosen.
int GameMaster::GetSelectToolSkin(StageType stageType) const {
  return Prefs::LoadEncryptedInt(SelectToolSkinKey(stageType), 0);
}
void GameMaster::SetSelectToolSkin(StageType stageType, int value) {
  Prefs::SaveEncryptedInt(SelectToolSkinKey(stageType), value);
}
int GameMaster::GetEnabledToolSkin(StageType stageType, int skinIndex) const {
  return Prefs::LoadEncryptedInt(EnabledToolSkinKey(stageType, skinIndex), 0);
}
void GameMaster::SetEnabledToolSkin(StageType stageType, int skinIndex, int value) {
  Prefs::SaveEncryptedInt(EnabledToolSkinKey(stageType, skinIndex), value);
}
int GameMaster::GetSkinIndex() const { return Prefs::LoadEncryptedInt(GetSkinIndexKey, 0); }
void GameMaster::SetSkinIndex(int value) { Prefs::SaveEncryptedInt(GetSkinIndexKey, value); }

// ---- Derived values ----

Velmora::Stage* GameMaster::Stage() const {
  // Asks the manager for the data on each call, so callers that need the stage more than once
  // should keep the pointer.
  MyStageManager* manager = MyStageManager::Instance();
  if (!manager) return nullptr;
  try {
    return manager->LoadData();
  } catch (const ContentError& e) {
    // Stage is const for its readers, yet the first failure has to be remembered, hence the cast.
    auto* self = const_cast<GameMaster*>(this);
    // Only the first failure is stored and logged; Stage is called repeatedly and would otherwise
    // log the same broken content each time.
    if (self->loadError_.empty()) {
      self->loadError_ = e.what();
      engine::Log::Error(std::string("The stage cannot start: ") + e.what());
    }
    return nullptr;
  }
}

// StageNum counts from 0, so this is Level 3 in multi-stage mode and Level 4 otherwise, and true
// for that one stage only.
bool GameMaster::IsReviewLevel() const { return StageNum() == (IsMultiStageMode ? 2 : 3); }

bool GameMaster::IsSkinFloorStart() const {
  // The switch and the first stage are ruled out before Stage is asked, so no stage data is loaded
  // for them.
  if (!UseRoomSkinViewMode || StageNum() == 0) return false;
  Velmora::Stage* stage = Stage();
  // A stage that could not be loaded counts as no skin floor start, as does a VIP stage.
  return stage && !stage->IsVIP;
}

bool GameMaster::IsRewardBasedVideoLoaded() const {
  return Tidekit::Ads::AdManager::Instance().IsRewardBasedVideoLoaded();
}

int GameMaster::GetClearNum() const {
  Velmora::Stage* stage = Stage();
  return stage ? stage->ClearNum() : 0;
}

// ---- Debug ----

void GameMaster::DebugReset() { Prefs::DeleteAll(); }

// Writes 1 for indices 0 to 9 of the six tools listed, 60 entries in all. Room skins and the
// selected tool skins stay as they are, and a tool added to StageType must be added to this list
// too.
void GameMaster::DebugUnlockAllSkin() {
  for (StageType tool : {StageType::Cotton, StageType::Cutter, StageType::Laser, StageType::Drill,
                         StageType::BugTweezers, StageType::Disinfect})
    for (int i = 0; i < 10; ++i) SetEnabledToolSkin(tool, i, 1);
}

}  // namespace Velmora
