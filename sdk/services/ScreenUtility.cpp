/*
 * Answers questions about the screen without keeping state. The overloads without sizes read the
 * engine's screen and pass the numbers to ones that only calculate.
 */
#include "sdk/services/ScreenUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "sdk/services/PlatformUtility.h"

namespace Tidekit {

ScreenFormat ScreenUtility::GetScreenFormat(int width, int height) {
  if (width < height) return ScreenFormat::Portrait;
  if (height < width) return ScreenFormat::Landscape;
  return ScreenFormat::Square;
}

ScreenFormat ScreenUtility::GetScreenFormat() {
  return GetScreenFormat(engine::Screen::width(), engine::Screen::height());
}

// 1080 x 1920 at 440 dpi has a diagonal of about 2203 px, so about 5.0 inches. The sides become
// float before squaring, which keeps large sizes from overflowing int.
float ScreenUtility::GetDisplayInchSize(int width, int height, float dpi) {
  if (dpi <= 0) dpi = 1;
  return std::sqrt(float(width) * float(width) + float(height) * float(height)) / dpi;
}

float ScreenUtility::GetDisplayInchSize() {
  return GetDisplayInchSize(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}

bool ScreenUtility::IsTablet(float threshold) {
  // The longer side makes the answer the same in portrait and landscape.
  int longer = std::max(engine::Screen::width(), engine::Screen::height());
  auto platform = PlatformUtility::GetApplicationPlatform();
  bool phonePlatform =
      platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
  return longer >= 800 && phonePlatform && GetDisplayInchSize() >= threshold;
}

engine::Rect ScreenUtility::GetScreenArea() {
  return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

engine::Rect ScreenUtility::GetSafeArea(bool) { return engine::Screen::safeArea(); }

engine::Rect ScreenUtility::SafestArea(const engine::Rect& screen, const engine::Rect& safe) {
  engine::Vector2 c = screen.center();
  // The nearer safe edge sets each half size. For a 1000 x 2000 screen with a safe area from y =
  // 100 to 1950, halfH = min(900, 950) = 900, giving y = 100 and height 1800. A centre outside the
  // safe area gives size 0, never a negative one.
  float halfW = std::max(0.0f, std::min(c.x - safe.x, safe.x + safe.width - c.x));
  float halfH = std::max(0.0f, std::min(c.y - safe.y, safe.y + safe.height - c.y));
  return {c.x - halfW, c.y - halfH, halfW * 2, halfH * 2};
}

engine::Rect ScreenUtility::GetSafestArea(bool simulates) {
  return SafestArea(GetScreenArea(), GetSafeArea(simulates));
}

}  // namespace Tidekit
