// The shader backend: the fixed backend's operations on a vertex buffer and
// four small programs, with only what OpenGL 3.3 core, OpenGL ES 3.0 and
// WebGL 2 all have. The matrix stacks, the current colour and the saved state
// live here; primitives become triangles or lines in one vertex array that is
// drawn when the state they depend on changes (the twister's thousands of
// lines and points a frame are one draw).
//
// With ShaderOptions::wholePixelLines, points and horizontal lines are drawn
// as rectangles of whole pixels, worked out here with the rules the desktop's
// rasteriser follows: rasterisers agree on which pixel centres a rectangle
// with whole-pixel edges covers, but not on the ends of a line that stops
// inside a pixel. With ShaderOptions::eightBitArithmetic, texture
// coordinates, filtering, the texture times the colour and an alpha blend's
// source are worked out in the shader with that rasteriser's arithmetic (see
// kFragmentShader and EmitTriangle).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/backends.h"
#include "../gl.h"

namespace gfx {
namespace {

// Column-major 4 x 4 matrices in single precision, multiplied as OpenGL's own
// matrix stacks multiply them.
struct Mat4 {
  float m[16];
};

constexpr Mat4 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[j * 4 + i] = a.m[0 * 4 + i] * b.m[j * 4 + 0] + a.m[1 * 4 + i] * b.m[j * 4 + 1] +
                       a.m[2 * 4 + i] * b.m[j * 4 + 2] + a.m[3 * 4 + i] * b.m[j * 4 + 3];
    }
  }
  return r;
}

constexpr int kStackDepth = 32;

class MatrixStack {
 public:
  MatrixStack() { stack_[0] = kIdentity; }
  Mat4& Top() { return stack_[depth_]; }
  const Mat4& Top() const { return stack_[depth_]; }
  // Push and pop beyond the stack's ends change nothing, as in OpenGL.
  void Push() {
    if (depth_ + 1 < kStackDepth) {
      stack_[depth_ + 1] = stack_[depth_];
      ++depth_;
    }
  }
  bool CanPop() const { return depth_ > 0; }
  void Pop() {
    if (depth_ > 0) --depth_;
  }

 private:
  Mat4 stack_[kStackDepth];
  int depth_ = 0;
};

// One vertex as the programs read it.
struct VertexData {
  float x, y, z;
  float s, t;
  float r, g, b, a;
  // 0: a plain vertex; 1 and 2: the start and end of a point drawn as a line;
  // 3: a corner of a rectangle of pixels, already in window coordinates.
  float kind;
  // In 8-bit arithmetic, a textured triangle's texture coordinates as planes
  // over the window, s = a x + b y + c (sMap[3] is 1 when they are given).
  float sMap[4], tMap[3];
};

// What one draw call draws: triangles (also the points and horizontal lines,
// as rectangles of pixels), or lines.
enum class Kind { Triangles, Lines };

// A texture's sampling parameters, as OpenGL starts them.
struct TextureParams {
  Filter magnify = Filter::Linear;
  Filter minify = Filter::Linear;  // OpenGL's own start is a mipmap filter; nothing here uses it
  Wrap wrap = Wrap::Repeat;
  bool known = false;  // set through this device
};

struct SavedState {
  float color[4];
  bool texturing, blending, alphaTest, depthTest;
  Factor source, destination;
  Matrix matrix;
  unsigned texture;
  TextureParams params;
};

// The programs' source. TEXTURING and ALPHA_TEST are defined to 0 or 1: one
// program for each of the four states, each as simple as the state allows.
const char* const kVertexShader = R"(
in vec3 aPosition;
in vec2 aTexCoord;
in vec4 aColor;
in float aKind;
in vec4 aSMap;
in vec3 aTMap;
flat out vec4 vSMap;
flat out vec3 vTMap;
uniform mat4 uMatrix;
uniform vec2 uHalfViewport;  // half the viewport's size in pixels
out vec2 vTexCoord;
flat out vec4 vColor;  // one colour a primitive: exactly the colour given
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  vSMap = aSMap;
  vTMap = aTMap;
  if (aKind > 2.5) {
    gl_Position = vec4(aPosition.xy / uHalfViewport - 1.0, aPosition.z, 1.0);
    return;
  }
  vec4 clip = uMatrix * vec4(aPosition, 1.0);
  if (aKind != 0.0) {
    // A one-pixel point lights the pixel its window position falls in (the
    // position rounded to the rasteriser's grid of 1/256 pixel), also on a
    // border between pixels. It is drawn as a line from that pixel's centre
    // to the next one's, which lights exactly that pixel.
    vec2 window = (clip.xy / clip.w) * uHalfViewport + uHalfViewport;
    vec2 centre = floor(floor(window * 256.0 + 0.5) / 256.0) + 0.5;
    if (aKind > 1.5) centre.x += 1.0;
    clip.xy = ((centre - uHalfViewport) / uHalfViewport) * clip.w;
  }
  gl_Position = clip;
}
)";

const char* const kFragmentShader = R"(
uniform sampler2D uTexture;
in vec2 vTexCoord;
flat in vec4 vColor;
flat in vec4 vSMap;
flat in vec3 vTMap;
out vec4 fragColor;
#if EIGHT_BIT
// 255 / 256, a uniform so that no compiler folds it into the product after it.
uniform float uToByte;
// Blending weighs the source by its alpha: the shader does it (and the blend
// adds the result), rounded as the desktop rasteriser's blend rounds.
uniform bool uWeigh;
// Magnify linear (1) or nearest (0), minify the same, and repeat (1) or clamp
// to the edge (0).
uniform ivec3 uSampling;

ivec2 Wrap(ivec2 p, ivec2 size) {
  return uSampling.z != 0 ? p - size * ivec2(floor(vec2(p) / vec2(size))) : clamp(p, ivec2(0), size - 1);
}

ivec4 Texel(ivec2 p, ivec2 size) { return ivec4(round(texelFetch(uTexture, Wrap(p, size), 0) * 255.0)); }

// Bilinear filtering with weights of 1/256, the texture's position rounded
// to that grid, each row's blend rounded to 8 bits and then the blend of the
// two rows.
vec4 Sample() {
  ivec2 size = textureSize(uTexture, 0);
  // At the pixel's centre, from the triangle's planes where it has them, not
  // as the rasteriser interpolates (see EmitTriangle).
  vec3 at = vec3(gl_FragCoord.xy, 1.0);
  vec2 st = (vSMap.w != 0.0 ? vec2(dot(vSMap.xyz, at), dot(vTMap, at)) : vTexCoord) * vec2(size);
  vec2 dx = dFdx(st), dy = dFdy(st);
  bool minified = max(dot(dx, dx), dot(dy, dy)) > 1.0;
  ivec4 texel;
  if ((minified ? uSampling.y : uSampling.x) == 0) {
    texel = Texel(ivec2(floor(st)), size);
  } else {
    ivec2 fixedPoint = ivec2(roundEven((st - 0.5) * 256.0));
    ivec2 i = fixedPoint >> 8, w = fixedPoint & 255;
    ivec4 top = (Texel(i, size) * (256 - w.x) + Texel(i + ivec2(1, 0), size) * w.x + 128) >> 8;
    ivec4 bottom = (Texel(i + ivec2(0, 1), size) * (256 - w.x) + Texel(i + ivec2(1, 1), size) * w.x + 128) >> 8;
    texel = (top * (256 - w.y) + bottom * w.y + 128) >> 8;
  }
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

// One program and what it was last given.
struct Program {
  GLuint name = 0;
  GLint matrix = -1, halfViewport = -1, sampling = -1, weigh = -1;
  int weighGiven = -1;
  unsigned matrixVersion = 0, viewportVersion = 0;
  int samplingGiven[3] = {-1, -1, -1};
};

class ShaderDevice final : public Device {
 public:
  explicit ShaderDevice(ShaderOptions options) : options_(options) {}
  ~ShaderDevice() override {
    for (Program& p : programs_)
      if (p.name) glDeleteProgram(p.name);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    // The textures made through this device go with it: a page that plays the
    // demo again makes them anew.
    if (!textures_.empty()) glDeleteTextures(GLsizei(textures_.size()), textures_.data());
  }

  bool Init(std::string* error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    const std::string header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    for (int variant = 0; variant < 4; ++variant) {
      const std::string defines = std::string("#define TEXTURING ") + (variant & 1 ? "1" : "0") +
                                  "\n#define ALPHA_TEST " + (variant & 2 ? "1" : "0") + "\n#define EIGHT_BIT " + (options_.eightBitArithmetic ? "1" : "0") + "\n";
      if (!Link(programs_[variant], header + kVertexShader, header + defines + kFragmentShader, error)) return false;
    }
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const struct {
      GLint size;
      size_t offset;
    } attributes[] = {{3, offsetof(VertexData, x)},
                      {2, offsetof(VertexData, s)},
                      {4, offsetof(VertexData, r)},
                      {1, offsetof(VertexData, kind)},
                      {4, offsetof(VertexData, sMap)},
                      {3, offsetof(VertexData, tMap)}};
    for (GLuint i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(VertexData),
                            reinterpret_cast<void*>(attributes[i].offset));
    }
    // Room for a busy frame's batches and the largest oval, so that drawing
    // never allocates.
    batch_.reserve(kBatchVertices);
    primitive_.reserve(4096);
    saved_.reserve(8);
    if (glGetError() != GL_NO_ERROR) {
      if (error) *error = "OpenGL reported an error while setting up";
      return false;
    }
    return true;
  }

  void Reset(int width, int height) override {
    Flush();
    glViewport(0, 0, width, height);
    halfViewport_[0] = width * 0.5f, halfViewport_[1] = height * 0.5f;
    ++viewportVersion_;
    SelectMatrix(Matrix::Projection);
    LoadIdentity();
    Ortho(0, width, height, 0, -1, 1);
    SelectMatrix(Matrix::ModelView);
    LoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    SetDepthTest(false);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
  }

  void SelectMatrix(Matrix which) override { matrix_ = which; }
  void LoadIdentity() override { Change() = kIdentity; }
  void PushMatrix() override { Stack().Push(); }
  void PopMatrix() override {
    if (!Stack().CanPop()) return;
    MatricesChanged();  // what is batched is drawn with the matrix it was given
    Stack().Pop();
  }
  void Ortho(double l, double r, double b, double t, double n, double f) override {
    const float left = float(l), right = float(r), bottom = float(b), top = float(t), zNear = float(n), zFar = float(f);
    Mat4 o = kIdentity;
    o.m[0] = 2.0f / (right - left);
    o.m[5] = 2.0f / (top - bottom);
    o.m[10] = -2.0f / (zFar - zNear);
    o.m[12] = -(right + left) / (right - left);
    o.m[13] = -(top + bottom) / (top - bottom);
    o.m[14] = -(zFar + zNear) / (zFar - zNear);
    MultiplyTop(o);
  }
  void Frustum(double l, double r, double b, double t, double n, double f) override {
    const float left = float(l), right = float(r), bottom = float(b), top = float(t), zNear = float(n), zFar = float(f);
    Mat4 p{};
    p.m[0] = (2.0f * zNear) / (right - left);
    p.m[5] = (2.0f * zNear) / (top - bottom);
    p.m[8] = (right + left) / (right - left);
    p.m[9] = (top + bottom) / (top - bottom);
    p.m[10] = -(zFar + zNear) / (zFar - zNear);
    p.m[11] = -1.0f;
    p.m[14] = -(2.0f * zFar * zNear) / (zFar - zNear);
    MultiplyTop(p);
  }
  void Translate(float x, float y, float z) override {
    float* m = Change().m;
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
  }
  void Rotate(float degrees, float x, float y, float z) override {
    const float radians = float(double(degrees) * 3.14159265358979323846 / 180.0);
    const float s = std::sin(radians), c = std::cos(radians);
    Mat4 r = kIdentity;
    if (x == 0.0f && y == 0.0f && z != 0.0f) {
      const float sz = z < 0.0f ? -s : s;
      r.m[0] = c;
      r.m[1] = sz;
      r.m[4] = -sz;
      r.m[5] = c;
    } else {
      const float length = std::sqrt(x * x + y * y + z * z);
      if (length == 0.0f) return;
      x /= length, y /= length, z /= length;
      const float k = 1.0f - c;
      r.m[0] = x * x * k + c, r.m[4] = x * y * k - z * s, r.m[8] = x * z * k + y * s;
      r.m[1] = y * x * k + z * s, r.m[5] = y * y * k + c, r.m[9] = y * z * k - x * s;
      r.m[2] = x * z * k - y * s, r.m[6] = y * z * k + x * s, r.m[10] = z * z * k + c;
    }
    MultiplyTop(r);
  }

  void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override {
    color_[0] = r / 255.0f, color_[1] = g / 255.0f, color_[2] = b / 255.0f, color_[3] = a / 255.0f;
  }
  void SetColor(float r, float g, float b) override {
    // Colours reach the rasteriser clamped to [0, 1], as vertex colours do.
    color_[0] = Clamp(r), color_[1] = Clamp(g), color_[2] = Clamp(b), color_[3] = 1.0f;
  }

  void Begin(Primitive primitive) override {
    begun_ = primitive;
    primitive_.clear();
  }
  void Vertex(float x, float y) override { Vertex(x, y, 0.0f, s_, t_); }
  void Vertex(float x, float y, float s, float t) override { Vertex(x, y, 0.0f, s, t); }
  void Vertex(float x, float y, float z, float s, float t) override {
    s_ = s, t_ = t;  // the current texture coordinates, as glTexCoord leaves them
    primitive_.push_back(VertexData{x, y, z, s, t, color_[0], color_[1], color_[2], color_[3], 0.0f, {}, {}});
  }
  void End() override {
    const size_t n = primitive_.size();
    switch (begun_) {
      case Primitive::Quads:
        // Two triangles a quad: (0, 1, 3) and (1, 2, 3).
        for (size_t q = 0; q + 4 <= n; q += 4) {
          const VertexData* v = &primitive_[q];
          EmitTriangle(v[0], v[1], v[3]);
          EmitTriangle(v[1], v[2], v[3]);
        }
        break;
      case Primitive::Polygon:
        // A convex polygon as a fan about its first vertex.
        for (size_t i = 1; i + 1 < n; ++i) EmitTriangle(primitive_[0], primitive_[i], primitive_[i + 1]);
        break;
      case Primitive::Lines:
        for (size_t i = 0; i + 2 <= n; i += 2) {
          if (!options_.wholePixelLines || !EmitRowLine(primitive_[i], primitive_[i + 1])) {
            Emit(Kind::Lines, {primitive_[i], primitive_[i + 1]});
          }
        }
        break;
      case Primitive::Points:
        for (size_t i = 0; i < n; ++i) {
          if (options_.wholePixelLines) {
            EmitPoint(primitive_[i]);
          } else {
            VertexData from = primitive_[i], to = primitive_[i];
            from.kind = 1.0f, to.kind = 2.0f;
            Emit(Kind::Lines, {from, to});
          }
        }
        break;
    }
    primitive_.clear();
  }

  void SetTexturing(bool on) override {
    if (texturing_ == on) return;
    Flush();
    texturing_ = on;
  }
  void SetBlending(bool on) override {
    if (blending_ == on) return;
    Flush();
    blending_ = on;
    Switch(GL_BLEND, on);
  }
  void SetBlendFunc(Factor source, Factor destination) override {
    if (source_ == source && destination_ == destination) return;
    Flush();
    source_ = source, destination_ = destination;
    // In 8-bit arithmetic the shader weighs the colour by its alpha itself
    // (see kFragmentShader), so the blend adds it as it is.
    const bool weighed = options_.eightBitArithmetic && source == Factor::SrcAlpha;
    glBlendFunc(weighed ? GL_ONE : ToGL(source), ToGL(destination));
  }
  void SetAlphaTest(bool on) override {
    if (alphaTest_ == on) return;
    Flush();
    alphaTest_ = on;
  }
  void SetDepthTest(bool on) override {
    if (depthTest_ == on) return;
    Flush();
    depthTest_ = on;
    Switch(GL_DEPTH_TEST, on);
  }

  void PushState() override {
    // The binding is taken from OpenGL itself, in case a caller bound a
    // texture directly (after a Flush, as it must).
    Flush();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    texture_ = unsigned(bound);
    saved_.push_back(SavedState{{color_[0], color_[1], color_[2], color_[3]},
                                texturing_,
                                blending_,
                                alphaTest_,
                                depthTest_,
                                source_,
                                destination_,
                                matrix_,
                                texture_,
                                Params(texture_)});
  }
  void PopState() override {
    if (saved_.empty()) return;
    const SavedState s = saved_.back();
    saved_.pop_back();
    std::copy_n(s.color, 4, color_);
    SetTexturing(s.texturing);
    SetBlending(s.blending);
    SetAlphaTest(s.alphaTest);
    SetDepthTest(s.depthTest);
    SetBlendFunc(s.source, s.destination);
    matrix_ = s.matrix;
    BindTexture(s.texture);
    // The saved binding's parameters come back with it.
    if (s.texture && s.params.known) {
      const TextureParams now = Params(s.texture);
      if (now.magnify != s.params.magnify || now.minify != s.params.minify) {
        SetTextureFilter(s.params.magnify, s.params.minify);
      }
      if (now.wrap != s.params.wrap) SetTextureWrap(s.params.wrap);
    }
  }

  void SetClearColor(float r, float g, float b) override { glClearColor(r, g, b, 1.0f); }
  void Clear() override {
    Flush();
    glClear(GL_COLOR_BUFFER_BIT);
  }

  unsigned CreateTexture() override {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name) textures_.push_back(name);
    return name;
  }
  void BindTexture(unsigned texture) override {
    if (texture_ == texture) return;
    Flush();
    texture_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  void SetTextureFilter(Filter magnify, Filter minify) override {
    Flush();
    TextureParams& p = Params(texture_);
    p.magnify = magnify, p.minify = minify, p.known = true;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ToGL(magnify));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ToGL(minify));
  }
  void SetMagnifyFilter(Filter magnify) override { SetTextureFilter(magnify, Params(texture_).minify); }
  void SetTextureWrap(Wrap wrap) override {
    Flush();
    TextureParams& p = Params(texture_);
    p.wrap = wrap, p.known = true;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGL(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGL(wrap));
  }
  bool TextureSizeAccepted(int w, int h) override {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    return w > 0 && h > 0 && w <= max && h <= max;
  }
  void TextureImage(int w, int h, const unsigned char* rgba) override {
    Flush();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  void CopyTargetImage(int w, int h) override {
    Flush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  void CopyToTexture(int x, int y, int w, int h) override {
    Flush();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
  }

  void Flush() override {
    if (batch_.empty()) return;
    // Texturing with no texture bound draws untextured, as with an incomplete
    // texture in the fixed pipeline.
    const int variant = (texturing_ && texture_ != 0 ? 1 : 0) | (alphaTest_ ? 2 : 0);
    Program& program = programs_[variant];
    if (variant != inUse_) {
      glUseProgram(program.name);
      inUse_ = variant;
    }
    if (program.matrixVersion != matrixVersion_) {
      const Mat4 both = Multiply(projection_.Top(), modelView_.Top());
      glUniformMatrix4fv(program.matrix, 1, GL_FALSE, both.m);
      program.matrixVersion = matrixVersion_;
    }
    if (program.viewportVersion != viewportVersion_) {
      glUniform2f(program.halfViewport, halfViewport_[0], halfViewport_[1]);
      program.viewportVersion = viewportVersion_;
    }
    if (program.weigh >= 0) {
      const int weigh = blending_ && source_ == Factor::SrcAlpha;
      if (weigh != program.weighGiven) {
        glUniform1i(program.weigh, weigh);
        program.weighGiven = weigh;
      }
    }
    if (program.sampling >= 0) {
      // The shader samples the texture itself: it needs the bound texture's
      // parameters.
      const TextureParams& p = Params(texture_);
      const int given[3] = {p.magnify == Filter::Linear, p.minify == Filter::Linear, p.wrap == Wrap::Repeat};
      if (!std::equal(given, given + 3, program.samplingGiven)) {
        glUniform3i(program.sampling, given[0], given[1], given[2]);
        std::copy_n(given, 3, program.samplingGiven);
      }
    }
    // A fresh store each time, so the driver need not wait for the draws that
    // still read the last one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(VertexData)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(kind_ == Kind::Triangles ? GL_TRIANGLES : GL_LINES, 0, GLsizei(batch_.size()));
    batch_.clear();
  }

 private:
  static constexpr size_t kBatchVertices = 1 << 16;

  static float Clamp(float v) { return v > 1.0f ? 1.0f : v >= 0.0f ? v : 0.0f; }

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
    const char* const attributes[] = {"aPosition", "aTexCoord", "aColor", "aKind", "aSMap", "aTMap"};
    for (GLuint i = 0; i < 6; ++i) glBindAttribLocation(program.name, i, attributes[i]);
    glLinkProgram(program.name);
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
    program.matrix = glGetUniformLocation(program.name, "uMatrix");
    program.halfViewport = glGetUniformLocation(program.name, "uHalfViewport");
    program.sampling = glGetUniformLocation(program.name, "uSampling");
    program.weigh = glGetUniformLocation(program.name, "uWeigh");
    glUseProgram(program.name);
    glUniform1i(glGetUniformLocation(program.name, "uTexture"), 0);
    glUniform1f(glGetUniformLocation(program.name, "uToByte"), 255.0f / 256.0f);
    return true;
  }

  MatrixStack& Stack() { return matrix_ == Matrix::Projection ? projection_ : modelView_; }
  // The selected stack's top, about to change: what is batched is drawn first.
  Mat4& Change() {
    MatricesChanged();
    return Stack().Top();
  }
  void MatricesChanged() {
    Flush();
    ++matrixVersion_;
  }
  void MultiplyTop(const Mat4& by) {
    Mat4& top = Change();
    top = Multiply(top, by);
  }

  TextureParams& Params(unsigned texture) {
    if (texture >= params_.size()) params_.resize(std::max<size_t>(texture + 1, 64));
    return params_[texture];
  }

  // A triangle; in 8-bit arithmetic with texturing, with its texture
  // coordinates as planes over the window through its corners' exact window
  // positions, as the desktop rasteriser sets up its planes (another
  // rasteriser may first move the corners to a coarser grid, which shifts the
  // texture under sharp edges by several levels). A triangle whose depth
  // varies in perspective has no planes (its coordinates are not linear in
  // the window) and is interpolated by the rasteriser.
  void EmitTriangle(VertexData a, VertexData b, VertexData c) {
    if (options_.eightBitArithmetic && texturing_) {
      float wa[3], wb[3], wc[3], qa, qb, qc;
      if (ToWindow(a, wa, &qa) && ToWindow(b, wb, &qb) && ToWindow(c, wc, &qc) && qa == qb && qb == qc) {
        const double ax = wa[0], ay = wa[1];
        const double x1 = wb[0] - ax, y1 = wb[1] - ay, x2 = wc[0] - ax, y2 = wc[1] - ay;
        const double det = x1 * y2 - x2 * y1;
        if (det != 0.0) {
          float sMap[4], tMap[3];
          const auto plane = [&](double va, double vb, double vc, float* out) {
            const double d1 = vb - va, d2 = vc - va;
            const double dx = (d1 * y2 - d2 * y1) / det, dy = (x1 * d2 - x2 * d1) / det;
            out[0] = float(dx), out[1] = float(dy), out[2] = float(va - dx * ax - dy * ay);
          };
          plane(a.s, b.s, c.s, sMap);
          plane(a.t, b.t, c.t, tMap);
          sMap[3] = 1.0f;
          for (VertexData* v : {&a, &b, &c}) std::copy_n(sMap, 4, v->sMap), std::copy_n(tMap, 3, v->tMap);
        }
      }
    }
    Emit(Kind::Triangles, {a, b, c});
  }

  // A vertex's position in window coordinates (pixels from the viewport's
  // lower left corner) and depth, and its clip w where asked; false behind the eye.
  bool ToWindow(const VertexData& v, float window[3], float* w = nullptr) {
    if (windowMatrixVersion_ != matrixVersion_) {
      windowMatrix_ = Multiply(projection_.Top(), modelView_.Top());
      windowMatrixVersion_ = matrixVersion_;
    }
    const float* m = windowMatrix_.m;
    float clip[4];
    for (int i = 0; i < 4; ++i) clip[i] = m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z + m[12 + i];
    if (!(clip[3] > 0.0f)) return false;
    if (w) *w = clip[3];
    window[0] = clip[0] / clip[3] * halfViewport_[0] + halfViewport_[0];
    window[1] = clip[1] / clip[3] * halfViewport_[1] + halfViewport_[1];
    window[2] = clip[2] / clip[3];
    return true;
  }

  // Columns x0 .. x1 - 1 of row y, as two triangles in window coordinates.
  void EmitPixels(int x0, int x1, int y, float depth, VertexData v) {
    if (x1 <= x0) return;
    v.kind = 3.0f;
    v.z = depth;
    VertexData c[4] = {v, v, v, v};
    c[0].x = c[3].x = float(x0);
    c[1].x = c[2].x = float(x1);
    c[0].y = c[1].y = float(y);
    c[2].y = c[3].y = float(y + 1);
    Emit(Kind::Triangles, {c[0], c[1], c[3], c[1], c[2], c[3]});
  }

  // A point lights the pixel its window position falls in, the position first
  // rounded to the rasteriser's grid of 1/256 pixel.
  void EmitPoint(const VertexData& v) {
    float w[3];
    if (!ToWindow(v, w)) return;
    const int x = int(std::floor(std::floor(w[0] * 256.0f + 0.5f) / 256.0f));
    const int y = int(std::floor(std::floor(w[1] * 256.0f + 0.5f) / 256.0f));
    EmitPixels(x, x + 1, y, w[2], v);
  }

  // A line that stays in one row of pixels lights the pixels it leaves: the
  // part of a pixel's diamond (|dx| + |dy| < 1/2 about its centre) that the
  // line crosses, with the diamond's right corner counted in and its left
  // corner out. Its first pixel is lit and its last is not. False for any
  // other line, which is drawn as a line.
  bool EmitRowLine(const VertexData& from, const VertexData& to) {
    float a[3], b[3];
    if (!ToWindow(from, a) || !ToWindow(to, b) || a[1] != b[1]) return false;
    const float row = std::floor(a[1]);
    const float off = std::fabs(a[1] - (row + 0.5f));  // from the row's centre
    if (!(off < 0.5f - 1.0f / 256.0f)) return false;  // on the border between rows
    int x0, x1;
    if (a[0] < b[0]) {
      x0 = int(std::ceil(a[0] - 1.0f + off));
      x1 = int(std::ceil(b[0] - 1.0f + off));
    } else {
      x0 = int(std::ceil(b[0] - off));
      x1 = int(std::ceil(a[0] - off));
    }
    EmitPixels(x0, x1, int(row), a[2], from);
    return true;
  }

  void Emit(Kind kind, std::initializer_list<VertexData> vertices) {
    if (kind != kind_ || batch_.size() + vertices.size() > kBatchVertices) {
      Flush();
      kind_ = kind;
    }
    batch_.insert(batch_.end(), vertices);
  }

  const ShaderOptions options_;
  Program programs_[4];  // by variant: 1 texturing, 2 alpha test
  int inUse_ = -1;
  GLuint buffer_ = 0, vertexArray_ = 0;

  MatrixStack projection_, modelView_;
  Matrix matrix_ = Matrix::ModelView;
  unsigned matrixVersion_ = 1;  // the programs start at 0: every one is out of date
  Mat4 windowMatrix_ = kIdentity;  // projection x model view, for ToWindow
  unsigned windowMatrixVersion_ = 0;
  float halfViewport_[2] = {0, 0};
  unsigned viewportVersion_ = 1;

  float color_[4] = {1, 1, 1, 1};
  float s_ = 0, t_ = 0;
  bool texturing_ = false, blending_ = false, alphaTest_ = false, depthTest_ = false;
  Factor source_ = Factor::One, destination_ = Factor::Zero;
  unsigned texture_ = 0;
  std::vector<TextureParams> params_;
  std::vector<GLuint> textures_;  // every texture made here
  std::vector<SavedState> saved_;

  Primitive begun_ = Primitive::Quads;
  std::vector<VertexData> primitive_;
  Kind kind_ = Kind::Triangles;
  std::vector<VertexData> batch_;
};

}  // namespace

std::unique_ptr<Device> MakeShaderDevice(std::string* error, ShaderOptions options) {
  auto device = std::make_unique<ShaderDevice>(options);
  if (!device->Init(error)) return nullptr;
  return device;
}

}  // namespace gfx
