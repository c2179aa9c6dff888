// The OpenGL functions beyond 1.1 on a platform that links only 1.1 (Windows):
// found in the current context's driver after each context is made.
#pragma once

#include <string>

namespace platform {

#if defined(_WIN32)
// Looks up every function for the current context; returns the names, comma
// separated, of those the render target or, with shaders, the shader backends
// need that the driver lacks (empty when it has them all).
std::string LoadGLFunctions(bool shaders);
#else
// The system's OpenGL library exports them all.
inline std::string LoadGLFunctions(bool) { return std::string(); }
#endif

}  // namespace platform
