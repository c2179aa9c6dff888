// The shader device's programs: one for each combination of texturing and
// the alpha test, compiled from one GLSL source for OpenGL 3.3 core or
// OpenGL ES 3.0 (WebGL 2), as the context is, and for the device's options.
#pragma once

#include <string>

#include "gfx/backends.h"
#include "../gl.h"

namespace gfx {

// One program, its uniforms' locations (-1 where it has none) and what it was
// last given.
struct Program {
  GLuint name = 0;
  GLint matrix = -1, halfViewport = -1, sampling = -1, weigh = -1;
  int weighGiven = -1;
  unsigned matrixVersion = 0, viewportVersion = 0;
  int samplingGiven[3] = {-1, -1, -1};
};

constexpr int kPrograms = 4;
// Which program draws with this state.
inline int ProgramFor(bool texturing, bool alphaTest) { return (texturing ? 1 : 0) | (alphaTest ? 2 : 0); }

// Compiles and links every program for these options; false with the
// driver's reason in *error when one fails (the programs made so far are
// left for DeletePrograms).
bool MakePrograms(const ShaderOptions& options, Program (&programs)[kPrograms], std::string* error);
void DeletePrograms(Program (&programs)[kPrograms]);

// In 8-bit arithmetic, a textured program can be made for one sampling of
// its texture (its filters and wrap as constants), which then runs only the
// filtering that sampling needs; the four programs above read it from a
// uniform.
constexpr int kSamplings = 8;
int SamplingOf(bool magnifyLinear, bool minifyLinear, bool repeat);
// False, with the program left empty, when it does not link (the device then
// draws with the program that reads the sampling from its uniform).
bool MakeSampledProgram(const ShaderOptions& options, bool alphaTest, int sampling, Program& program);
void DeleteProgram(Program& program);

}  // namespace gfx
