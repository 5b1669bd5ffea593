#pragma once
// ScreenUtility: the screen's format, size in inches, safe area and the
// largest centred rectangle inside it. Reads the current engine's screen.
#include "engine/app/Screen.h"

namespace Tidekit {

enum class ScreenFormat { Portrait = 0, Square = 1, Landscape = 2 };

class ScreenUtility {
 public:
  [[nodiscard]] static ScreenFormat GetScreenFormat();
  [[nodiscard]] static ScreenFormat GetScreenFormat(int width, int height);
  [[nodiscard]] static bool IsPortrait() { return GetScreenFormat() == ScreenFormat::Portrait; }
  [[nodiscard]] static bool IsLandscape() { return GetScreenFormat() == ScreenFormat::Landscape; }
  [[nodiscard]] static bool IsSquare() { return GetScreenFormat() == ScreenFormat::Square; }

  /// The diagonal in inches (a dpi of 0 counts as 1).
  [[nodiscard]] static float GetDisplayInchSize();
  [[nodiscard]] static float GetDisplayInchSize(int width, int height, float dpi);
  /// Longer side at least 800 px, a phone platform, and a diagonal of at
  /// least `threshold` inches.
  [[nodiscard]] static bool IsTablet(float threshold);

  [[nodiscard]] static engine::Rect GetScreenArea();
  /// The platform's safe area (the editor's simulation is not kept).
  [[nodiscard]] static engine::Rect GetSafeArea(bool simulates = false);
  /// The largest rectangle centred on the screen centre inside the safe area.
  [[nodiscard]] static engine::Rect GetSafestArea(bool simulates = false);
  [[nodiscard]] static engine::Rect SafestArea(const engine::Rect& screen, const engine::Rect& safe);
};

}  // namespace Tidekit
