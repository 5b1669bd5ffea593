/*
 * Gives callers typed access to the saved levels: they pass a skin type, and the key text is
 * derived from it.
 */
#pragma once
// MyPrefsManager: the saved upgrade level of each clinic-room skin type.
#include <string>
#include <string_view>

#include "game/core/GameTypes.h"
#include "sdk/core/SingletonComponent.h"

namespace Velmora {

class MyPrefsManager : public Tidekit::SingletonComponent<MyPrefsManager> {
 public:
  static constexpr std::string_view ClassName = "MyPrefsManager";
  // Part of each saved key; a changed prefix would make existing levels unreachable.
  static constexpr std::string_view ClinicRoomSkinLevelPrefixKey = "ClinicRoomSkinLevelPrefix";
  // The level handed to the load as its fallback, so a type with nothing saved starts at 1.
  static constexpr int DefaultLevel = 1;

  [[nodiscard]] int GetClinicRoomSkinLevel(ClinicRoomSkinType clinicRoomSkinType) const;
  void SetClinicRoomSkinLevel(ClinicRoomSkinType clinicRoomSkinType, int value);
  [[nodiscard]] static std::string ClinicRoomSkinLevelKey(ClinicRoomSkinType clinicRoomSkinType);
};

}  // namespace Velmora
