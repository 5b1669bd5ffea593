#pragma once
// StageClearCheck: whether the current tool step of the current ear is clean.
#include <string_view>

#include "sdk/core/SingletonComponent.h"

namespace Velmora {

class Stage;

class StageClearCheck : public Tidekit::SingletonComponent<StageClearCheck> {
 public:
  static constexpr std::string_view ClassName = "StageClearCheck";

  [[nodiscard]] Velmora::Stage* Stage() const;
  /// Computed on each read from the stage's counts; never true for Pick,
  /// None or Coin steps.
  [[nodiscard]] bool IsClear() const;
  [[nodiscard]] static bool IsClear(const Velmora::Stage& stage);
};

}  // namespace Velmora
