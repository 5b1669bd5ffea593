#pragma once
// MyBeginVipManager: remembers, for the whole run of the app, that the
// first scene start has made its VIP decision, so a start-of-play VIP is
// offered at most once per run. Its object survives scene loads.
#include <string_view>

#include "sdk/core/SingletonComponent.h"

namespace Velmora {

class MyBeginVipManager : public Tidekit::SingletonComponent<MyBeginVipManager> {
 public:
  static constexpr std::string_view ClassName = "MyBeginVipManager";

  bool _VipDone = false;

  [[nodiscard]] bool VipDone() const { return _VipDone; }
  void SetVipDone(bool done) { _VipDone = done; }

 protected:
  void InitValidly() override;
};

}  // namespace Velmora
