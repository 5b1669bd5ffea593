/*
 * Loads and saves one encrypted integer per skin type. The getter and setter build the key with
 * the same function, so they meet on the same entry.
 */
#include "game/core/MyPrefsManager.h"

#include "sdk/storage/EncryptedPrefs.h"

namespace Velmora {

std::string MyPrefsManager::ClinicRoomSkinLevelKey(ClinicRoomSkinType clinicRoomSkinType) {
  // Station gives "ClinicRoomSkinLevelPrefix_Station". The enum's name is part of the key, so
  // renaming it would orphan the saved level.
  return std::string(ClinicRoomSkinLevelPrefixKey) + "_" + std::string(ToString(clinicRoomSkinType));
}

int MyPrefsManager::GetClinicRoomSkinLevel(ClinicRoomSkinType clinicRoomSkinType) const {
  return Tidekit::IOUtility::EncryptedPrefs::LoadEncryptedInt(ClinicRoomSkinLevelKey(clinicRoomSkinType), DefaultLevel);
}

void MyPrefsManager::SetClinicRoomSkinLevel(ClinicRoomSkinType clinicRoomSkinType, int value) {
  Tidekit::IOUtility::EncryptedPrefs::SaveEncryptedInt(ClinicRoomSkinLevelKey(clinicRoomSkinType), value);
}

}  // namespace Velmora
