// The textures made through the shader device: which one is bound, each
// one's sampling parameters as set through the device (the programs of 8-bit
// arithmetic sample by them, and PopState restores them), and the calls that
// fill the bound one. Every texture made here is deleted with the device: a
// page that plays the demo again makes them anew.
#pragma once

#include <vector>

#include "../gl.h"

namespace gfx {

// A texture's sampling parameters, as OpenGL starts them.
struct TextureParams {
  Filter magnify = Filter::Linear;
  Filter minify = Filter::Linear;  // OpenGL's own start is a mipmap filter; nothing here uses it
  Wrap wrap = Wrap::Repeat;
  bool known = false;  // set through this device
};

class Textures {
 public:
  Textures() = default;
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;
  ~Textures();

  unsigned Create();
  unsigned Bound() const { return bound_; }
  // Takes the binding from OpenGL itself, in case a caller bound a texture
  // directly.
  void ReadBinding();
  void Bind(unsigned texture);
  const TextureParams& Params(unsigned texture) { return Entry(texture); }
  const TextureParams& BoundParams() { return Entry(bound_); }
  // The bound texture's filters and wrapping.
  void SetFilter(Filter magnify, Filter minify);
  void SetWrap(Wrap wrap);

  // The bound texture's storage, as the device's calls of the same names
  // describe it.
  static bool SizeAccepted(int w, int h);
  static void Image(int w, int h, const unsigned char* rgba);
  static void SubImage(int x, int y, int w, int h, const unsigned char* rgba);
  static void CopyTargetImage(int w, int h);
  static void CopyTarget(int x, int y, int w, int h);

 private:
  TextureParams& Entry(unsigned texture);

  unsigned bound_ = 0;
  std::vector<TextureParams> params_;  // by name
  std::vector<GLuint> made_;
};

}  // namespace gfx
