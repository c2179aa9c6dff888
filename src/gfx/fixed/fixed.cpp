// The fixed backend: the fixed-function pipeline in immediate mode, one OpenGL
// call for each operation.
#include "gfx/backends.h"
#include "../gl.h"

namespace gfx {
namespace {

// The twenty attribute groups of OpenGL 1.1 (current colour up to scissor):
// everything the effects change, and more. The later multisample group is
// left out.
constexpr GLbitfield kAllAttribGroups = 0xFFFFF;

// Keeps no state of its own: every operation goes straight to the driver, so whatever is bound or
// enabled lives in OpenGL. PushState and PopState rely on the driver's attribute stack.
class FixedDevice final : public Device {
 public:
  void Reset(int width, int height) override {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With bottom = height and top = 0, the point (0, 0) lands at the top-left and y grows
    // downward, in pixels. The model-view matrix is left selected.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // Modulate multiplies texels by the current colour, which is how the effects' SetColor calls
    // tint and brighten what they draw.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows read back are packed without padding: an RGB row 801 pixels wide is 2403 bytes, not
    // rounded up to 2404.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
  }

  // Any value other than Projection selects model-view.
  void SelectMatrix(Matrix which) override { glMatrixMode(which == Matrix::Projection ? GL_PROJECTION : GL_MODELVIEW); }
  void LoadIdentity() override { glLoadIdentity(); }
  void PushMatrix() override { glPushMatrix(); }
  void PopMatrix() override { glPopMatrix(); }
  void Ortho(double l, double r, double b, double t, double n, double f) override { glOrtho(l, r, b, t, n, f); }
  void Frustum(double l, double r, double b, double t, double n, double f) override { glFrustum(l, r, b, t, n, f); }
  void Translate(float x, float y, float z) override { glTranslatef(x, y, z); }
  void Rotate(float degrees, float x, float y, float z) override { glRotatef(degrees, x, y, z); }

  void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override { glColor4ub(r, g, b, a); }
  // Float colour, with 1.0 for full, as the effects call it; the byte form above serves the 2D
  // layer.
  void SetColor(float r, float g, float b) override { glColor3f(r, g, b); }

  void Begin(Primitive primitive) override {
    switch (primitive) {
      case Primitive::Quads: glBegin(GL_QUADS); break;
      case Primitive::Polygon: glBegin(GL_POLYGON); break;
      case Primitive::Lines: glBegin(GL_LINES); break;
      case Primitive::Points: glBegin(GL_POINTS); break;
    }
  }
  void Vertex(float x, float y) override { glVertex2f(x, y); }
  // The texture coordinate is set first because glVertex emits the vertex with the current
  // coordinate.
  void Vertex(float x, float y, float s, float t) override {
    glTexCoord2f(s, t);
    glVertex2f(x, y);
  }
  void Vertex(float x, float y, float z, float s, float t) override {
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
  }
  void End() override { glEnd(); }

  void SetTexturing(bool on) override { Switch(GL_TEXTURE_2D, on); }
  void SetBlending(bool on) override { Switch(GL_BLEND, on); }
  void SetBlendFunc(Factor source, Factor destination) override { glBlendFunc(ToGL(source), ToGL(destination)); }
  // With the test on, only fragments whose alpha is at least 0.5 are drawn. The function is set
  // only when the test is enabled.
  void SetAlphaTest(bool on) override {
    Switch(GL_ALPHA_TEST, on);
    if (on) glAlphaFunc(GL_GEQUAL, 0.5f);
  }
  void SetDepthTest(bool on) override { Switch(GL_DEPTH_TEST, on); }
  // Saves every attribute group, so PopState restores blending, texturing, the binding, the colour
  // and the matrix mode. Each push must be paired with a pop.
  void PushState() override { glPushAttrib(kAllAttribGroups); }
  void PopState() override { glPopAttrib(); }

  void SetClearColor(float r, float g, float b) override { glClearColor(r, g, b, 1.0f); }
  void Clear() override { glClear(GL_COLOR_BUFFER_BIT); }

  unsigned CreateTexture() override {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
  }
  void BindTexture(unsigned texture) override { glBindTexture(GL_TEXTURE_2D, texture); }
  void SetTextureFilter(Filter magnify, Filter minify) override {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ToGL(magnify));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ToGL(minify));
  }
  void SetMagnifyFilter(Filter magnify) override {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ToGL(magnify));
  }
  void SetTextureWrap(Wrap wrap) override {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGL(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGL(wrap));
  }
  // Makes two checks: the size against GL_MAX_TEXTURE_SIZE, then a proxy allocation, whose width
  // reads back as 0 when the driver cannot hold it. With a maximum of 2048, a size of 4096 fails
  // before the proxy is tried.
  bool TextureSizeAccepted(int w, int h) override {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    if (w > max || h > max) return false;
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint got = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &got);
    return got == w;
  }
  void TextureImage(int w, int h, const unsigned char* rgba) override {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  void TextureSubImage(int x, int y, int w, int h, const unsigned char* rgba) override {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  // Allocates w x h texels with no data; they stay undefined until CopyToTexture fills them.
  void CopyTargetImage(int w, int h) override {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  }
  // The window rectangle starts at (x, y), counted from the bottom-left, and lands at texel (0, 0)
  // of level 0.
  void CopyToTexture(int x, int y, int w, int h) override { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h); }

  // Nothing is buffered, so there is nothing to send.
  void Flush() override {}
};

}  // namespace

std::unique_ptr<Device> MakeFixedDevice() { return std::make_unique<FixedDevice>(); }

}  // namespace gfx
