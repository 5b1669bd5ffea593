#pragma once
// ClinicRoom: the clinic room's scene object and its item set.
#include <string_view>

#include "engine/scene/Ref.h"
#include "sdk/core/SingletonComponent.h"

namespace Velmora {

class ClinicRoomSkins;

class ClinicRoom : public Tidekit::SingletonComponent<ClinicRoom> {
 public:
  static constexpr std::string_view ClassName = "ClinicRoom";

  engine::Ref<Velmora::ClinicRoomSkins> ClinicRoomSkins;

  void Show();
  void Hide();
};

}  // namespace Velmora
