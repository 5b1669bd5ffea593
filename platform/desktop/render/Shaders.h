#pragma once
// GLSL sources of the renderer's programs, without their version line:
// GlProgram puts the target's first (GLSL 3.30 core on the desktop, GLSL ES
// 3.00 in the browser), so one source serves both.
#include <string>

namespace platform::desktop::shaders {

/// Lit surfaces: materials, ambient (flat or gradient), directional, point
/// and spot lights, linear and exponential fog, procedural patterns.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// The sky: a vertical gradient by view direction, behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Lines and particles: coloured camera-facing quads with soft shapes, fog.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
/// UI shapes in screen pixels: rect, rounded, circle, ring and icons, with
/// horizontal, vertical and radial fill, or a text texture.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// The lit program's stages for plain surfaces, or for those with a
/// procedural pattern, and the UI's fragment stage for one of UiRenderer's
/// variants: the sources above behind the define that picks their part.
[[nodiscard]] std::string LitVertexSource(bool patterned);
[[nodiscard]] std::string LitFragmentSource(bool patterned);
inline constexpr int kUiVariants = 5;
[[nodiscard]] std::string UiFragmentSource(int variant);

}  // namespace platform::desktop::shaders
