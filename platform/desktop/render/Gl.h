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

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrologue = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPrologue = "#version 330 core\n";
#endif

}  // namespace platform::desktop
