// Windows' opengl32.dll exports OpenGL 1.1 and nothing later; every later
// function is the driver's, found through the context once it exists. The
// backends and the target call them by their own names as on the other
// platforms: this file defines each of those names as a call through the
// pointer that LoadGLFunctions found for the current context.
#if defined(_WIN32)

#include <SDL2/SDL.h>

#include "../gl.h"
#include "gl_functions.h"

// Each function: who needs it (the render target, which every backend draws
// into, or the shader backends), its return type, name, parameters and the
// call that forwards them.
#define DEMO_GL_FUNCTIONS \
  DEMO_GL(Target, void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
  DEMO_GL(Target, void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
  DEMO_GL(Target, void, glBlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
  DEMO_GL(Target, GLenum, glCheckFramebufferStatus, (GLenum target), (target)) \
  DEMO_GL(Target, void, glClearBufferfv, (GLenum buffer, GLint drawbuffer, const GLfloat *value), (buffer, drawbuffer, value)) \
  DEMO_GL(Target, void, glDeleteFramebuffers, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
  DEMO_GL(Target, void, glDeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
  DEMO_GL(Target, void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
  DEMO_GL(Target, void, glGenFramebuffers, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
  DEMO_GL(Target, void, glGenRenderbuffers, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
  DEMO_GL(Target, void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
  DEMO_GL(Shaders, void, glAttachShader, (GLuint program, GLuint shader), (program, shader)) \
  DEMO_GL(Shaders, void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar *name), (program, index, name)) \
  DEMO_GL(Shaders, void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
  DEMO_GL(Shaders, void, glBindVertexArray, (GLuint array), (array)) \
  DEMO_GL(Shaders, void, glBufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage), (target, size, data, usage)) \
  DEMO_GL(Shaders, void, glCompileShader, (GLuint shader), (shader)) \
  DEMO_GL(Shaders, GLuint, glCreateProgram, (), ()) \
  DEMO_GL(Shaders, GLuint, glCreateShader, (GLenum type), (type)) \
  DEMO_GL(Shaders, void, glDeleteBuffers, (GLsizei n, const GLuint *buffers), (n, buffers)) \
  DEMO_GL(Shaders, void, glDeleteProgram, (GLuint program), (program)) \
  DEMO_GL(Shaders, void, glDeleteShader, (GLuint shader), (shader)) \
  DEMO_GL(Shaders, void, glDeleteVertexArrays, (GLsizei n, const GLuint *arrays), (n, arrays)) \
  DEMO_GL(Shaders, void, glEnableVertexAttribArray, (GLuint index), (index)) \
  DEMO_GL(Shaders, void, glGenBuffers, (GLsizei n, GLuint *buffers), (n, buffers)) \
  DEMO_GL(Shaders, void, glGenVertexArrays, (GLsizei n, GLuint *arrays), (n, arrays)) \
  DEMO_GL(Shaders, void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (program, bufSize, length, infoLog)) \
  DEMO_GL(Shaders, void, glGetProgramiv, (GLuint program, GLenum pname, GLint *params), (program, pname, params)) \
  DEMO_GL(Shaders, void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (shader, bufSize, length, infoLog)) \
  DEMO_GL(Shaders, void, glGetShaderiv, (GLuint shader, GLenum pname, GLint *params), (shader, pname, params)) \
  DEMO_GL(Shaders, GLint, glGetUniformLocation, (GLuint program, const GLchar *name), (program, name)) \
  DEMO_GL(Shaders, void, glLinkProgram, (GLuint program), (program)) \
  DEMO_GL(Shaders, void, glShaderSource, (GLuint shader, GLsizei count, const GLchar *const*string, const GLint *length), (shader, count, string, length)) \
  DEMO_GL(Shaders, void, glUniform1f, (GLint location, GLfloat v0), (location, v0)) \
  DEMO_GL(Shaders, void, glUniform1i, (GLint location, GLint v0), (location, v0)) \
  DEMO_GL(Shaders, void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1)) \
  DEMO_GL(Shaders, void, glUniform3i, (GLint location, GLint v0, GLint v1, GLint v2), (location, v0, v1, v2)) \
  DEMO_GL(Shaders, void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
  DEMO_GL(Shaders, void, glUseProgram, (GLuint program), (program)) \
  DEMO_GL(Shaders, void, glVertexAttribIPointer, (GLuint index, GLint size, GLenum type, GLsizei stride, const void *pointer), (index, size, type, stride, pointer)) \
  DEMO_GL(Shaders, void, glVertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *pointer), (index, size, type, normalized, stride, pointer))

namespace {

// For each table entry this declares a pointer named found_ followed by the function's name, with
// the entry's return type and parameters, starting as null. They live in this file only and are
// filled by LoadGLFunctions.
#define DEMO_GL(group, result, name, params, args) result(APIENTRY* found_##name) params = nullptr;
DEMO_GL_FUNCTIONS
#undef DEMO_GL

}  // namespace

extern "C" {
// Each OpenGL name gets a C-linkage definition that forwards its arguments unchanged through the
// matching found_ pointer and returns what that call returns. The wrappers for void functions
// return a void expression, which C++ allows. Because the pointer is read at each call, the
// wrappers always use whatever the last LoadGLFunctions found.
#define DEMO_GL(group, result, name, params, args) \
  result APIENTRY name params { return found_##name args; }
// This second expansion of the table makes one wrapper per pointer, so adding a single DEMO_GL
// line to the table adds both the pointer and the function that uses it.
DEMO_GL_FUNCTIONS
#undef DEMO_GL
}

namespace platform {

// Call this with the new context already current, once after each context is made, because on
// Windows the addresses the driver hands out belong to the context they were asked from. Every
// pointer is looked up again, including those whose group is not needed, so nothing from an
// earlier context is kept.
std::string LoadGLFunctions(bool shaders) {
  // Whether each group is needed, by the groups' names in the table.
  const bool Target = true, Shaders = shaders;
  // Names are appended in table order, Target entries before Shaders ones. For example, a driver
  // lacking glBindFramebuffer and glUseProgram gives "glBindFramebuffer, glUseProgram" when
  // shaders is true. With shaders false it gives only "glBindFramebuffer".
  std::string missing;
// The group argument is spelled as a bare word in the table and here resolves to the local bool of
// the same name above. A new group name in the table therefore needs a matching local, or this
// will not compile. A function that is not found only counts as missing when its group's bool is
// true; otherwise its pointer is simply left null.
#define DEMO_GL(group, result, name, params, args)                                       \
  found_##name = reinterpret_cast<decltype(found_##name)>(SDL_GL_GetProcAddress(#name)); \
  if (!found_##name && group) missing += (missing.empty() ? "" : ", ") + std::string(#name);
  // The lookups run in table order, and the function returns the whole list; an empty string means
  // every needed function was found.
  DEMO_GL_FUNCTIONS
#undef DEMO_GL
  return missing;
}

}  // namespace platform

#endif
