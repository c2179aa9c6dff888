// The drawing device: the few OpenGL operations the 2D layer and the effects
// issue, behind one interface with two backends:
//   fixed   the fixed-function pipeline in immediate mode, call for call what
//           the layer and the effects have always issued;
//   shader  a vertex buffer and small shader programs, with the primitives
//           batched per state change: only what OpenGL 3.3 core, OpenGL ES 3.0
//           and WebGL 2 all have.
// Both draw the same pictures. Everything here keeps OpenGL's own meaning: the
// matrix operations multiply the selected stack's top on the right, the
// primitives use the current colour and texture coordinates, and the state
// saved by PushState is the state the effects change.
//
// Usage:
//   gfx::Device& g = gfx::Current();
//   g.SelectMatrix(gfx::Matrix::ModelView); g.LoadIdentity();
//   g.SetColor(255, 255, 255, 255);
//   g.Begin(gfx::Primitive::Quads); g.Vertex(0, 0, 0, 0); ... g.End();
#pragma once

namespace gfx {

enum class Matrix { Projection, ModelView };
enum class Primitive { Quads, Polygon, Lines, Points };
enum class Factor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstColor };
enum class Filter { Nearest, Linear };
enum class Wrap { ClampToEdge, Repeat };

class Device {
 public:
  virtual ~Device() = default;

  // The state a fresh 2D target of this size starts with: the viewport, an
  // orthographic projection with the origin top-left and y down, an identity
  // model-view matrix, no depth test, texturing modulated by the colour.
  virtual void Reset(int width, int height) = 0;

  // Matrices: the selected stack's top, multiplied on the right.
  virtual void SelectMatrix(Matrix which) = 0;
  virtual void LoadIdentity() = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void Ortho(double left, double right, double bottom, double top, double zNear, double zFar) = 0;
  virtual void Frustum(double left, double right, double bottom, double top, double zNear, double zFar) = 0;
  virtual void Translate(float x, float y, float z) = 0;
  virtual void Rotate(float degrees, float x, float y, float z) = 0;

  // The current colour: bytes (the layer's colour and alpha) or floats with
  // alpha 1 (the effects' tints).
  virtual void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) = 0;
  virtual void SetColor(float r, float g, float b) = 0;

  // Primitives between Begin and End, each vertex in the current colour. The
  // colour stays the same from Begin to End: one colour a primitive.
  virtual void Begin(Primitive primitive) = 0;
  virtual void Vertex(float x, float y) = 0;                             // untextured
  virtual void Vertex(float x, float y, float s, float t) = 0;           // textured, z = 0
  virtual void Vertex(float x, float y, float z, float s, float t) = 0;  // textured
  virtual void End() = 0;

  // Fragment state.
  virtual void SetTexturing(bool on) = 0;  // 2D texturing, modulated by the colour
  virtual void SetBlending(bool on) = 0;
  virtual void SetBlendFunc(Factor source, Factor destination) = 0;
  virtual void SetAlphaTest(bool on) = 0;  // passes fragments whose alpha is at least 0.5
  virtual void SetDepthTest(bool on) = 0;  // never wanted; the effects turn it off
  // Save and restore the current colour, texturing, blending and its function,
  // the alpha and depth tests, the selected matrix stack, the bound texture
  // and that texture's parameters: everything an effect may change.
  virtual void PushState() = 0;
  virtual void PopState() = 0;

  virtual void SetClearColor(float r, float g, float b) = 0;
  virtual void Clear() = 0;

  // Textures. Texture names come from OpenGL; 0 means none.
  virtual unsigned CreateTexture() = 0;
  virtual void BindTexture(unsigned texture) = 0;
  virtual void SetTextureFilter(Filter magnify, Filter minify) = 0;
  virtual void SetMagnifyFilter(Filter magnify) = 0;
  virtual void SetTextureWrap(Wrap wrap) = 0;
  // Whether a w x h RGBA texture can be made.
  virtual bool TextureSizeAccepted(int w, int h) = 0;
  // The bound texture's storage: w x h RGBA, from rows of RGBA bytes (bottom
  // row of the texture first), or undefined when rgba is null.
  virtual void TextureImage(int w, int h, const unsigned char* rgba) = 0;
  // Replace the w x h texels from texel (x, y) of the bound texture's storage
  // with rows of RGBA bytes, w * 4 bytes each.
  virtual void TextureSubImage(int x, int y, int w, int h, const unsigned char* rgba) = 0;
  // The bound texture's storage for copies of the target: w x h, RGBA as the
  // driver keeps it, undefined until copied into.
  virtual void CopyTargetImage(int w, int h) = 0;
  // Copy w x h pixels of the target from (x, y), counted from its bottom-left
  // corner, into texel (0, 0) of the bound texture.
  virtual void CopyToTexture(int x, int y, int w, int h) = 0;

  // Send everything drawn so far to OpenGL (before reading or showing the
  // target, and before any OpenGL call made outside this interface).
  virtual void Flush() = 0;
};

// The device of the open display. Before a display opens (and after it
// closes) there is none: asking for it throws std::logic_error saying so.
Device& Current();
// Whether a display's device is current.
bool HasCurrent();

}  // namespace gfx
