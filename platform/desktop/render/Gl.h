#pragma once
// The GL entry points of the renderer: OpenGL 3.3 core on the desktop (its
// libGL exports every core function, so the prototypes are used directly,
// no loader), OpenGL ES 3.0 (WebGL2) in the browser. The renderer keeps to
// what the two have in common; the shaders' first lines differ
// (kShaderPrologue).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace platform::desktop {

/// The first lines of every shader on each target.
inline constexpr const char* kDesktopShaderPrologue = "#version 330 core\n";
inline constexpr const char* kWebShaderPrologue = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrologue = kWebShaderPrologue;
#else
inline constexpr const char* kShaderPrologue = kDesktopShaderPrologue;
#endif

}  // namespace platform::desktop
