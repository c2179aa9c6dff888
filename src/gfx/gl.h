// What both drawing backends share: the OpenGL headers of the platform and
// the translation of the interface's enumerations into OpenGL's.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include "gfx/gfx.h"

namespace gfx {

inline GLenum ToGL(Factor f) {
  switch (f) {
    case Factor::Zero: return GL_ZERO;
    case Factor::One: return GL_ONE;
    case Factor::SrcAlpha: return GL_SRC_ALPHA;
    case Factor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Factor::DstColor: return GL_DST_COLOR;
  }
  return GL_ONE;
}

inline GLint ToGL(Filter f) { return f == Filter::Nearest ? GL_NEAREST : GL_LINEAR; }
inline GLint ToGL(Wrap w) { return w == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

inline void Switch(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace gfx
