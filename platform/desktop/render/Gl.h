#pragma once
// OpenGL 3.3 core entry points. The desktop's libGL exports every core
// function, so the prototypes are used directly (no loader).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
