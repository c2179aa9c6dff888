// The shader device's GLSL source and its compiling and linking. The source
// is one text for the four programs: TEXTURING and ALPHA_TEST are defined to
// 0 or 1, each program as simple as its state allows, and EIGHT_BIT to the
// device's ShaderOptions::eightBitArithmetic; the vertex kinds are defined
// from their C++ values (see vertex.h). SAMPLING is -1 for them, and one
// texture sampling (SamplingOf) for the textured programs of 8-bit
// arithmetic made for it.
#include "programs.h"

#include <cstring>

#include "vertex.h"

namespace gfx {
namespace {

// Vertex stage. Every vertex passes its texture coordinate and its flat colour through. A
// KIND_WINDOW_PIXELS vertex is already in pixels, so dividing by the half viewport and subtracting
// 1 maps pixel 0 to -1 and the full width to +1. A point vertex is snapped to a pixel centre. For
// example, with a half width of 320 and a window x of 10.3: floor(10.3 * 256 + 0.5) = 2637, and
// 2637 / 256 is about 10.30, so the floor is 10 and the centre is 10.5. The end vertex gets 11.5,
// and both are mapped back to clip space times w.
const char* const kVertexShader = R"(
in vec3 aPosition;
in vec2 aTexCoord;
in vec4 aColor;
in int aKind;
uniform mat4 uMatrix;
uniform vec2 uHalfViewport;  // half the viewport's size in pixels
out vec2 vTexCoord;
flat out vec4 vColor;  // one colour a primitive: exactly the colour given
#if EIGHT_BIT
in vec3 aSPlane;
in vec3 aTPlane;
in float aPlaneGiven;
flat out vec3 vSPlane;
flat out vec3 vTPlane;
flat out float vPlaneGiven;
#endif
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
#if EIGHT_BIT
  vSPlane = aSPlane;
  vTPlane = aTPlane;
  vPlaneGiven = aPlaneGiven;
#endif
  if (aKind == KIND_WINDOW_PIXELS) {
    gl_Position = vec4(aPosition.xy / uHalfViewport - 1.0, aPosition.z, 1.0);
    return;
  }
  vec4 clip = uMatrix * vec4(aPosition, 1.0);
  if (aKind == KIND_POINT_START || aKind == KIND_POINT_END) {
    // A one-pixel point lights the pixel its window position falls in (the
    // position rounded to the rasteriser's grid of 1/256 pixel), also on a
    // border between pixels. It is drawn as a line from that pixel's centre
    // to the next one's, which lights exactly that pixel.
    vec2 window = (clip.xy / clip.w) * uHalfViewport + uHalfViewport;
    vec2 centre = floor(floor(window * 256.0 + 0.5) / 256.0) + 0.5;
    if (aKind == KIND_POINT_END) centre.x += 1.0;
    clip.xy = ((centre - uHalfViewport) / uHalfViewport) * clip.w;
  }
  gl_Position = clip;
}
)";

const char* const kFragmentShader = R"(
uniform sampler2D uTexture;
in vec2 vTexCoord;
flat in vec4 vColor;
out vec4 fragColor;
#if EIGHT_BIT
flat in vec3 vSPlane;
flat in vec3 vTPlane;
flat in float vPlaneGiven;
// 255 / 256, a uniform so that no compiler folds it into the product after it.
uniform float uToByte;
// Blending weighs the source by its alpha: the shader does it (and the blend
// adds the result), rounded as the desktop rasteriser's blend rounds.
uniform bool uWeigh;
// The bound texture's sampling: magnify linear (1) or nearest (0), minify
// the same, and repeat (1) or clamp to the edge (0). A program made for one
// sampling (SAMPLING >= 0, see SamplingOf) has it as constants, and runs only
// the code that sampling needs: a renderer that runs every branch of a
// shader for all its pixels, as SwiftShader does, then fetches one texel a
// pixel for a nearest texture, not five.
#if SAMPLING < 0
uniform ivec3 uSampling;
#define MAGNIFY_LINEAR (uSampling.x != 0)
#define MINIFY_LINEAR (uSampling.y != 0)
#define REPEAT (uSampling.z != 0)
#else
#define MAGNIFY_LINEAR ((SAMPLING & 1) != 0)
#define MINIFY_LINEAR ((SAMPLING & 2) != 0)
#define REPEAT ((SAMPLING & 4) != 0)
#endif

// A coordinate on one axis of the texture: repeated or clamped to the edge.
int Wrap(int p, int size) {
#if SAMPLING < 0
  return REPEAT ? p - size * int(floor(float(p) / float(size))) : clamp(p, 0, size - 1);
#elif (SAMPLING & 4) != 0
  return p - size * int(floor(float(p) / float(size)));
#else
  return clamp(p, 0, size - 1);
#endif
}

ivec4 Texel(int x, int y) { return ivec4(round(texelFetch(uTexture, ivec2(x, y), 0) * 255.0)); }

ivec4 Nearest(vec2 st, ivec2 size) {
  ivec2 p = ivec2(floor(st));
  return Texel(Wrap(p.x, size.x), Wrap(p.y, size.y));
}

// Bilinear filtering with weights of 1/256, the texture's position rounded
// to that grid, each row's blend rounded to 8 bits and then the blend of the
// two rows.
ivec4 Linear(vec2 st, ivec2 size) {
  ivec2 fixedPoint = ivec2(roundEven((st - 0.5) * 256.0));
  ivec2 i = fixedPoint >> 8, w = fixedPoint & 255;
  int x0 = Wrap(i.x, size.x), x1 = Wrap(i.x + 1, size.x), y0 = Wrap(i.y, size.y), y1 = Wrap(i.y + 1, size.y);
  ivec4 top = (Texel(x0, y0) * (256 - w.x) + Texel(x1, y0) * w.x + 128) >> 8;
  ivec4 bottom = (Texel(x0, y1) * (256 - w.x) + Texel(x1, y1) * w.x + 128) >> 8;
  return (top * (256 - w.y) + bottom * w.y + 128) >> 8;
}

vec4 Sample() {
  ivec2 size = textureSize(uTexture, 0);
  // At the pixel's centre, from the triangle's planes where it has them, not
  // as the rasteriser interpolates (see exact.h).
  vec3 at = vec3(gl_FragCoord.xy, 1.0);
  vec2 st = (vPlaneGiven != 0.0 ? vec2(dot(vSPlane, at), dot(vTPlane, at)) : vTexCoord) * vec2(size);
#if SAMPLING >= 0 && (SAMPLING & 3) == 3
  ivec4 texel = Linear(st, size);
#elif SAMPLING >= 0 && (SAMPLING & 3) == 0
  ivec4 texel = Nearest(st, size);
#else
  vec2 dx = dFdx(st), dy = dFdy(st);
  bool minified = max(dot(dx, dx), dot(dy, dy)) > 1.0;
  ivec4 texel = (minified ? MINIFY_LINEAR : MAGNIFY_LINEAR) ? Linear(st, size) : Nearest(st, size);
#endif
  return vec4(texel) * (1.0 / 255.0);
}
#endif

void main() {
#if TEXTURING && EIGHT_BIT
  vec4 color = Sample() * vColor;
#elif TEXTURING
  vec4 color = texture(uTexture, vTexCoord) * vColor;
#else
  vec4 color = vColor;
#endif
#if ALPHA_TEST
  if (color.a < 0.5) discard;
#endif
#if EIGHT_BIT
  // To 8 bits as the desktop rasteriser converts: times 255 / 256 in single
  // precision, then times 256 rounded to the nearest, ties to even.
  ivec4 bytes = ivec4(roundEven(clamp(color, 0.0, 1.0) * uToByte * 256.0));
  if (uWeigh) {
    // Its blend's product of two bytes: n / 255 nearly, as (n + 128 + n / 256) / 256.
    ivec3 n = bytes.rgb * bytes.a;
    bytes.rgb = (n + 128 + (n >> 8)) >> 8;
  }
  color = vec4(bytes) / 255.0;
#endif
  fragColor = color;
}
)";

// Builds one "#define NAME value" line. A bool becomes 0 or 1, and SAMPLING's -1 is written as
// "-1", which the shader's SAMPLING < 0 tests read.
std::string Define(const char* name, int value) { return std::string("#define ") + name + " " + std::to_string(value) + "\n"; }

// Returns the compiled shader's name, or 0 on failure. On failure it deletes the shader and, when
// error is non-null, stores the driver's log prefixed with the stage; the 1024-byte buffer cuts a
// longer log.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  if (error) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  }
  glDeleteShader(shader);
  return 0;
}

// The fragment source is compiled only when the vertex source compiled, so *error names the first
// stage that failed, and on that path program.name is not touched. A link failure leaves the
// created name in program.name, which DeleteProgram later removes.
bool Link(Program& program, const std::string& vertex, const std::string& fragment, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  program.name = glCreateProgram();
  glAttachShader(program.name, vs);
  glAttachShader(program.name, fs);
  // Binding a name the program does not have (the planes' without 8-bit
  // arithmetic) does nothing.
  for (const Attribute& a : kVertexAttributes) glBindAttribLocation(program.name, a.location, a.name);
  for (const Attribute& a : kPlaneAttributes) glBindAttribLocation(program.name, a.location, a.name);
  glLinkProgram(program.name);
  // Both shaders are already attached, so deleting them here only marks them. OpenGL frees them
  // with the program, and no path after linking has to release them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
  if (!linked) {
    if (error) {
      char log[1024] = {};
      glGetProgramInfoLog(program.name, sizeof log, nullptr, log);
      *error = std::string("the shader program does not link: ") + log;
    }
    return false;
  }
  // glGetUniformLocation gives -1 for a name the linked program lacks, such as uWeigh without
  // EIGHT_BIT or uSampling in a program built with SAMPLING >= 0. That -1 is what the Program
  // struct records for "none".
  program.matrix = glGetUniformLocation(program.name, "uMatrix");
  program.halfViewport = glGetUniformLocation(program.name, "uHalfViewport");
  program.sampling = glGetUniformLocation(program.name, "uSampling");
  program.weigh = glGetUniformLocation(program.name, "uWeigh");
  // glUniform writes to the program in use, so the program is bound first. The sampler is fixed to
  // unit 0, and uToByte never changes, so both are set once here. A location of -1 makes the call
  // do nothing.
  glUseProgram(program.name);
  glUniform1i(glGetUniformLocation(program.name, "uTexture"), 0);
  glUniform1f(glGetUniformLocation(program.name, "uToByte"), 255.0f / 256.0f);
  return true;
}

// The source's defines for these options, the context's GLSL and a program.
std::string Header(const ShaderOptions& options, bool texturing, bool alphaTest, int sampling) {
  // A context whose GL_VERSION starts with "OpenGL ES" gets GLSL 300 es with highp float; any
  // other context gets 330 core. The #version line must come before the defines, so the header
  // starts with it. Each vertex kind is defined as its index, so the shader's KIND_ names compare
  // equal to the C++ values.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
  std::string header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  header += Define("EIGHT_BIT", options.eightBitArithmetic);
  for (int kind = 0; kind < kVertexKinds; ++kind) header += Define(kVertexKindNames[kind], kind);
  return header + Define("TEXTURING", texturing) + Define("ALPHA_TEST", alphaTest) + Define("SAMPLING", sampling);
}

}  // namespace

// Builds the four programs with SAMPLING -1, each stored at the ProgramFor index (1 for texturing,
// 2 for the alpha test). It stops at the first failure and returns false with that failure's
// message.
bool MakePrograms(const ShaderOptions& options, Program (&programs)[kPrograms], std::string* error) {
  for (bool texturing : {false, true}) {
    for (bool alphaTest : {false, true}) {
      const std::string source = Header(options, texturing, alphaTest, -1);
      if (!Link(programs[ProgramFor(texturing, alphaTest)], source + kVertexShader, source + kFragmentShader, error)) {
        return false;
      }
    }
  }
  return true;
}

// Setting name back to 0 makes a second call, or DeletePrograms after a partly failed
// MakePrograms, skip programs already deleted.
void DeleteProgram(Program& program) {
  if (program.name) glDeleteProgram(program.name);
  program.name = 0;
}

// Gives one of 8 values, from 0 to 7. For example, magnify linear, minify nearest and repeat give
// 1 | 4 = 5. Because 5 & 3 is 1, the shader still picks per pixel between Linear and Nearest,
// while 3 or 7 always filters linearly and 0 or 4 always takes the nearest texel.
int SamplingOf(bool magnifyLinear, bool minifyLinear, bool repeat) {
  return (magnifyLinear ? 1 : 0) | (minifyLinear ? 2 : 0) | (repeat ? 4 : 0);
}

// No error text is asked for. On failure, any created program is deleted, and assigning Program()
// resets every location to -1 and every "given" cache to its start, so the slot reads as empty.
bool MakeSampledProgram(const ShaderOptions& options, bool alphaTest, int sampling, Program& program) {
  const std::string source = Header(options, true, alphaTest, sampling);
  if (Link(program, source + kVertexShader, source + kFragmentShader, nullptr)) return true;
  DeleteProgram(program);
  program = Program();
  return false;
}

// Deletes each of the kPrograms slots in turn; slots whose name is 0 are skipped by DeleteProgram.
void DeletePrograms(Program (&programs)[kPrograms]) {
  for (Program& p : programs) DeleteProgram(p);
}

}  // namespace gfx
