#pragma once
// The build flavour: a development build (test ads, debug logging, the
// debug analytics set-up) or a release build (what players get). The build
// sets it once, as VELMORA_DEVELOPMENT_BUILD (1 or 0, from the CMake option
// of the same name); the app hands it to the engine, and the engine, the SDK
// and the game read it from `Application::buildFlavour`, never from the
// build setting itself, so a test can run either flavour in any build.
#ifndef VELMORA_DEVELOPMENT_BUILD
#error "VELMORA_DEVELOPMENT_BUILD must be set by the build (1: development build, 0: release build)"
#endif

namespace engine {

enum class BuildFlavour { Development, Release };

/// The flavour this binary was built as.
inline constexpr BuildFlavour kBuiltFlavour =
    VELMORA_DEVELOPMENT_BUILD ? BuildFlavour::Development : BuildFlavour::Release;

[[nodiscard]] constexpr const char* ToString(BuildFlavour f) {
  switch (f) {
    case BuildFlavour::Development: return "development";
    case BuildFlavour::Release: return "release";
  }
  return "?";
}

}  // namespace engine
