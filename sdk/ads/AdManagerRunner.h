#pragma once
// AdManagerRunner: the ad manager's scene-side host, kept across scene
// loads. The load loop, the delayed reloads and the test mediation's
// next-frame and real-time delays run as routines on it.
#include <string_view>

#include "engine/scene/Component.h"

namespace Tidekit::Ads {

class AdManagerRunner final : public engine::Behaviour {
 public:
  static constexpr std::string_view ObjectName = "AdManagerRunner";
  /// The runner, created (and kept across loads) when there is none.
  static AdManagerRunner& Ensure();
};

}  // namespace Tidekit::Ads
