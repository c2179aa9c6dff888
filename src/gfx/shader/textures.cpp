// The shader device's textures and their parameters (see textures.h).
#include "textures.h"

#include <algorithm>

namespace gfx {

// Deletes, in one call, every name that Create recorded. A name that was only bound through Bind
// or found by ReadBinding is not deleted here.
Textures::~Textures() {
  if (!made_.empty()) glDeleteTextures(GLsizei(made_.size()), made_.data());
}

unsigned Textures::Create() {
  GLuint name = 0;
  glGenTextures(1, &name);
  // A zero name is not recorded, so the destructor never passes 0 to glDeleteTextures.
  if (name) made_.push_back(name);
  return name;
}

void Textures::ReadBinding() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  bound_ = unsigned(bound);
}

void Textures::Bind(unsigned texture) {
  bound_ = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void Textures::SetFilter(Filter magnify, Filter minify) {
  // The parameters are recorded under the bound name, not the texture's own handle. Setting known
  // tells a saved default entry apart from one set through the device.
  TextureParams& p = Entry(bound_);
  p.magnify = magnify, p.minify = minify, p.known = true;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ToGL(magnify));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ToGL(minify));
}

void Textures::SetWrap(Wrap wrap) {
  TextureParams& p = Entry(bound_);
  p.wrap = wrap, p.known = true;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGL(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGL(wrap));
}

bool Textures::SizeAccepted(int w, int h) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  // Zero or negative sides are rejected, as is any side above OpenGL's reported maximum.
  return w > 0 && h > 0 && w <= max && h <= max;
}

void Textures::Image(int w, int h, const unsigned char* rgba) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Textures::SubImage(int x, int y, int w, int h, const unsigned char* rgba) {
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void Textures::CopyTargetImage(int w, int h) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// Copies the framebuffer's rectangle at (x, y) into the bound texture's corner (0, 0).
void Textures::CopyTarget(int x, int y, int w, int h) { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h); }

TextureParams& Textures::Entry(unsigned texture) {
  // The table grows to texture + 1 entries or to 64, whichever is more. From an empty table,
  // texture 3 gives 64 entries and texture 70 gives 71. New entries take TextureParams' defaults
  // with known false. Growing may move the entries, so references returned earlier by Params can
  // dangle.
  if (texture >= params_.size()) params_.resize(std::max<size_t>(texture + 1, 64));
  return params_[texture];
}

}  // namespace gfx
