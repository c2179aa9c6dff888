// The shader device: the fixed backend's operations on a batch of vertices
// (batch.h) and the programs of programs.cpp, with only what OpenGL 3.3 core,
// OpenGL ES 3.0 and WebGL 2 all have. The current colour, the fragment state
// and the saved state live here, and the assembly of primitives into
// triangles or lines, drawn when the state they depend on changes (the
// twister's thousands of lines and points a frame are one draw).
//
// The options: with wholePixelLines, points and lines that stay in one row
// become rectangles of whole pixels where exact.h places them; with
// eightBitArithmetic, textured triangles carry their planes (exact.h) and the
// programs do the desktop rasteriser's arithmetic.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "gfx/backends.h"
#include "../gl.h"
#include "batch.h"
#include "exact.h"
#include "matrix.h"
#include "programs.h"
#include "textures.h"
#include "vertex.h"

namespace gfx {
namespace {

struct SavedState {
  float color[4];
  bool texturing, blending, alphaTest, depthTest;
  Factor source, destination;
  Matrix matrix;
  unsigned texture;
  TextureParams params;
};

// The planes of every vertex that is not a corner of a textured triangle.
constexpr PlaneData kNoPlanes{};

class ShaderDevice final : public Device {
 public:
  explicit ShaderDevice(ShaderOptions options) : options_(options) {}
  ~ShaderDevice() override {
    DeletePrograms(programs_);
    for (auto& forAlphaTest : sampled_)
      for (Program& p : forAlphaTest) DeleteProgram(p);
  }

  bool Init(std::string* error) {
    if (!MakePrograms(options_, programs_, error)) return false;
    batch_.Init(options_.eightBitArithmetic);
    // Room for the largest oval and the effects' nesting, so that drawing
    // never allocates.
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

  void SelectMatrix(Matrix which) override { matrices_.Select(which); }
  void LoadIdentity() override { Change() = kIdentity; }
  void PushMatrix() override { matrices_.Stack().Push(); }
  void PopMatrix() override {
    if (!matrices_.Stack().CanPop()) return;
    MatricesChanged();  // what is batched is drawn with the matrix it was given
    matrices_.Stack().Pop();
  }
  void Ortho(double l, double r, double b, double t, double n, double f) override {
    MultiplyTop(OrthoMatrix(l, r, b, t, n, f));
  }
  void Frustum(double l, double r, double b, double t, double n, double f) override {
    MultiplyTop(FrustumMatrix(l, r, b, t, n, f));
  }
  void Translate(float x, float y, float z) override { TranslateMatrix(Change(), x, y, z); }
  void Rotate(float degrees, float x, float y, float z) override {
    Mat4 r;
    if (RotationMatrix(degrees, x, y, z, &r)) MultiplyTop(r);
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
    primitive_.push_back(
        VertexData{x, y, z, s, t, color_[0], color_[1], color_[2], color_[3], VertexKind::Plain});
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
            Emit(Batch::Mode::Lines, {primitive_[i], primitive_[i + 1]});
          }
        }
        break;
      case Primitive::Points:
        for (size_t i = 0; i < n; ++i) {
          if (options_.wholePixelLines) {
            EmitPoint(primitive_[i]);
          } else {
            VertexData from = primitive_[i], to = primitive_[i];
            from.kind = VertexKind::PointStart, to.kind = VertexKind::PointEnd;
            Emit(Batch::Mode::Lines, {from, to});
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
    // In 8-bit arithmetic the program weighs the colour by its alpha itself,
    // so the blend adds it as it is.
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
    // A caller may have bound a texture directly (after a Flush, as it must).
    Flush();
    textures_.ReadBinding();
    saved_.push_back(SavedState{{color_[0], color_[1], color_[2], color_[3]}, texturing_, blending_, alphaTest_,
                                depthTest_, source_, destination_, matrices_.Selected(), textures_.Bound(),
                                textures_.BoundParams()});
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
    matrices_.Select(s.matrix);
    BindTexture(s.texture);
    // The saved binding's parameters come back with it.
    if (s.texture && s.params.known) {
      const TextureParams now = textures_.Params(s.texture);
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

  unsigned CreateTexture() override { return textures_.Create(); }
  void BindTexture(unsigned texture) override {
    if (textures_.Bound() == texture) return;
    Flush();
    textures_.Bind(texture);
  }
  void SetTextureFilter(Filter magnify, Filter minify) override {
    Flush();
    textures_.SetFilter(magnify, minify);
  }
  void SetMagnifyFilter(Filter magnify) override { SetTextureFilter(magnify, textures_.BoundParams().minify); }
  void SetTextureWrap(Wrap wrap) override {
    Flush();
    textures_.SetWrap(wrap);
  }
  bool TextureSizeAccepted(int w, int h) override { return Textures::SizeAccepted(w, h); }
  void TextureImage(int w, int h, const unsigned char* rgba) override {
    Flush();
    Textures::Image(w, h, rgba);
  }
  void TextureSubImage(int x, int y, int w, int h, const unsigned char* rgba) override {
    Flush();
    Textures::SubImage(x, y, w, h, rgba);
  }
  void CopyTargetImage(int w, int h) override {
    Flush();
    Textures::CopyTargetImage(w, h);
  }
  void CopyToTexture(int x, int y, int w, int h) override {
    Flush();
    Textures::CopyTarget(x, y, w, h);
  }

  void Flush() override {
    if (batch_.Empty()) return;
    // Texturing with no texture bound draws untextured, as with an incomplete
    // texture in the fixed pipeline.
    const bool textured = texturing_ && textures_.Bound() != 0;
    Program* program = &programs_[ProgramFor(textured, alphaTest_)];
    if (textured && options_.eightBitArithmetic) program = SampledProgram(program);
    if (program->name != inUse_) {
      glUseProgram(program->name);
      inUse_ = program->name;
    }
    GiveUniforms(*program);
    batch_.Draw();
  }

 private:
  static float Clamp(float v) { return v > 1.0f ? 1.0f : v >= 0.0f ? v : 0.0f; }

  // The textured program made for the bound texture's sampling, made when
  // first needed; the one that reads the sampling from its uniform where that
  // one does not link.
  Program* SampledProgram(Program* general) {
    const TextureParams& p = textures_.BoundParams();
    const int sampling = SamplingOf(p.magnify == Filter::Linear, p.minify == Filter::Linear, p.wrap == Wrap::Repeat);
    Program& sampled = sampled_[alphaTest_][sampling];
    if (!sampled.name && !sampledFailed_[alphaTest_][sampling]) {
      sampledFailed_[alphaTest_][sampling] = !MakeSampledProgram(options_, alphaTest_, sampling, sampled);
      inUse_ = 0;  // making it changed the program in use
    }
    return sampled.name ? &sampled : general;
  }

  // What the program needs and was not given yet.
  void GiveUniforms(Program& program) {
    if (program.matrixVersion != matrices_.Version()) {
      glUniformMatrix4fv(program.matrix, 1, GL_FALSE, matrices_.Product().m);
      program.matrixVersion = matrices_.Version();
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
      // The program samples the texture itself: it needs the bound texture's
      // parameters.
      const TextureParams& p = textures_.BoundParams();
      const int given[3] = {p.magnify == Filter::Linear, p.minify == Filter::Linear, p.wrap == Wrap::Repeat};
      if (!std::equal(given, given + 3, program.samplingGiven)) {
        glUniform3i(program.sampling, given[0], given[1], given[2]);
        std::copy_n(given, 3, program.samplingGiven);
      }
    }
  }

  // The selected stack's top, about to change: what is batched is drawn first.
  Mat4& Change() {
    MatricesChanged();
    return matrices_.Stack().Top();
  }
  void MatricesChanged() {
    Flush();
    matrices_.Changed();
  }
  void MultiplyTop(const Mat4& by) {
    Mat4& top = Change();
    top = Multiply(top, by);
  }

  // A vertex's window position and depth (and clip w where asked) under the
  // current matrices; false behind the eye.
  bool ToWindow(const VertexData& v, float window[3], float* w = nullptr) {
    return WindowPosition(matrices_.Product(), halfViewport_, v.x, v.y, v.z, window, w);
  }

  // A triangle; in 8-bit arithmetic with texturing, with its texture planes.
  // A triangle whose depth varies in perspective has none (its coordinates
  // are not linear in the window) and is interpolated by the rasteriser.
  void EmitTriangle(const VertexData& a, const VertexData& b, const VertexData& c) {
    if (options_.eightBitArithmetic && texturing_) {
      float wa[3], wb[3], wc[3], qa, qb, qc;
      if (ToWindow(a, wa, &qa) && ToWindow(b, wb, &qb) && ToWindow(c, wc, &qc) && qa == qb && qb == qc) {
        const auto planes = exact::TrianglePlanes({wa[0], wa[1], a.s, a.t}, {wb[0], wb[1], b.s, b.t},
                                                  {wc[0], wc[1], c.s, c.t});
        if (planes) {
          const exact::Plane& s = planes->s;
          const exact::Plane& t = planes->t;
          Emit(Batch::Mode::Triangles, {a, b, c}, PlaneData{{s.a, s.b, s.c}, {t.a, t.b, t.c}, 1.0f});
          return;
        }
      }
    }
    Emit(Batch::Mode::Triangles, {a, b, c});
  }

  // Columns x0 .. x1 - 1 of row y, as two triangles in window coordinates.
  void EmitPixels(const exact::RowSpan& span, float depth, VertexData v) {
    if (span.x1 <= span.x0) return;
    v.kind = VertexKind::WindowPixels;
    v.z = depth;
    VertexData c[4] = {v, v, v, v};
    c[0].x = c[3].x = float(span.x0);
    c[1].x = c[2].x = float(span.x1);
    c[0].y = c[1].y = float(span.row);
    c[2].y = c[3].y = float(span.row + 1);
    Emit(Batch::Mode::Triangles, {c[0], c[1], c[3], c[1], c[2], c[3]});
  }

  void EmitPoint(const VertexData& v) {
    float w[3];
    if (!ToWindow(v, w)) return;
    const exact::Pixel p = exact::PointPixel(w[0], w[1]);
    EmitPixels({p.x, p.x + 1, p.y}, w[2], v);
  }

  // False for a line that does not stay in one row, which is drawn as a line.
  bool EmitRowLine(const VertexData& from, const VertexData& to) {
    float a[3], b[3];
    if (!ToWindow(from, a) || !ToWindow(to, b)) return false;
    const auto span = exact::RowLineSpan(a[0], a[1], b[0], b[1]);
    if (!span) return false;
    EmitPixels(*span, a[2], from);
    return true;
  }

  void Emit(Batch::Mode mode, std::initializer_list<VertexData> vertices, const PlaneData& planes = kNoPlanes) {
    if (!batch_.Takes(mode, vertices.size())) {
      Flush();
      batch_.Start(mode);
    }
    batch_.Add(vertices, planes);
  }

  const ShaderOptions options_;
  Program programs_[kPrograms];
  Program sampled_[2][kSamplings];  // by the alpha test and the sampling
  bool sampledFailed_[2][kSamplings] = {};
  GLuint inUse_ = 0;

  Matrices matrices_;  // (the programs start at version 0: every one is out of date)
  float halfViewport_[2] = {0, 0};
  unsigned viewportVersion_ = 1;

  float color_[4] = {1, 1, 1, 1};
  float s_ = 0, t_ = 0;
  bool texturing_ = false, blending_ = false, alphaTest_ = false, depthTest_ = false;
  Factor source_ = Factor::One, destination_ = Factor::Zero;
  Textures textures_;
  std::vector<SavedState> saved_;

  Primitive begun_ = Primitive::Quads;
  std::vector<VertexData> primitive_;
  Batch batch_;
};

}  // namespace

std::unique_ptr<Device> MakeShaderDevice(std::string* error, ShaderOptions options) {
  auto device = std::make_unique<ShaderDevice>(options);
  if (!device->Init(error)) return nullptr;
  return device;
}

}  // namespace gfx
