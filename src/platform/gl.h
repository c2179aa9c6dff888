// The OpenGL headers of the platform: OpenGL on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser. The platform uses only what both have.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
