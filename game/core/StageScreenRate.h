#pragma once
// StageScreenRate: per tool, the part of the screen (fractions of width and
// height) inside which the finger may steer the tool.
#include <string_view>

#include "game/core/GameTypes.h"
#include "sdk/core/SingletonComponent.h"

namespace Velmora {

struct ScreenRect {
  float MinWidthRate, MaxWidthRate, MinHeightRate, MaxHeightRate;
};

class StageScreenRate : public Tidekit::SingletonComponent<StageScreenRate> {
 public:
  static constexpr std::string_view ClassName = "StageScreenRate";

  /// The rates of the current tool step.
  [[nodiscard]] float MinWidthRate() const { return Rates().MinWidthRate; }
  [[nodiscard]] float MaxWidthRate() const { return Rates().MaxWidthRate; }
  [[nodiscard]] float MinHeightRate() const { return Rates().MinHeightRate; }
  [[nodiscard]] float MaxHeightRate() const { return Rates().MaxHeightRate; }
  [[nodiscard]] ScreenRect Rates() const;
  /// The rates of a stage type.
  [[nodiscard]] static ScreenRect RatesFor(StageType stageType);
};

}  // namespace Velmora
