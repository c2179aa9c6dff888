// The render target both platforms draw into: an RGBA renderbuffer behind a
// framebuffer object, shown on the window letterboxed at 4:3 and read back
// for the frame sink.
#include <algorithm>

#include "gl.h"
#include "platform/display.h"
#include "shared.h"

namespace platform {
namespace {

struct Target {
  GLuint framebuffer = 0, renderbuffer = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> upsideDown;  // read-back rows, bottom row first, RGBA
};

Target target;

}  // namespace

Letterbox FitTarget(int targetWidth, int targetHeight, int shownWidth, int shownHeight) {
  if (targetWidth <= 0 || targetHeight <= 0 || shownWidth <= 0 || shownHeight <= 0) return Letterbox{0, 0, 0, 0};
  long w = shownWidth, h = long(shownWidth) * targetHeight / targetWidth;
  if (h > shownHeight) h = shownHeight, w = long(shownHeight) * targetWidth / targetHeight;
  return Letterbox{int((shownWidth - w) / 2), int((shownHeight - h) / 2), int(w), int(h)};
}

bool CreateTarget(int width, int height, std::string& error) {
  target.width = width;
  target.height = height;
  glGenRenderbuffers(1, &target.renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
  // RGBA although nothing reads its alpha: copies from it into the RGBA
  // feedback textures then need no conversion (Mesa's software renderer takes
  // a slow path for RGB to RGBA, about five times the cost of a copy).
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.renderbuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  error = "the OpenGL driver cannot render into an " + std::to_string(width) + " x " + std::to_string(height) +
          " RGBA target";
  return false;
}

void DestroyTarget() {
  if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.renderbuffer) glDeleteRenderbuffers(1, &target.renderbuffer);
  target = Target();
}

void ShowTarget(int shownWidth, int shownHeight) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const Letterbox box = FitTarget(target.width, target.height, shownWidth, shownHeight);
  // The bars are black; a picture that fills the window leaves none to clear.
  if (box.width != shownWidth || box.height != shownHeight) {
    const GLfloat black[4] = {0, 0, 0, 1};
    glClearBufferfv(GL_COLOR, 0, black);
  }
  if (box.width > 0 && box.height > 0) {
    // At its own size the picture is copied pixel for pixel, which a linear
    // filter would only do the slow way.
    const bool unscaled = box.width == target.width && box.height == target.height;
    glBlitFramebuffer(0, 0, target.width, target.height, box.x, box.y, box.x + box.width, box.y + box.height,
                      GL_COLOR_BUFFER_BIT, unscaled ? GL_NEAREST : GL_LINEAR);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
}

int TargetWidth() { return target.width; }
int TargetHeight() { return target.height; }

void ReadTargetRows(std::vector<unsigned char>& out) {
  const size_t width = size_t(target.width), row = width * 3;
  target.upsideDown.resize(width * 4 * target.height);
  out.resize(row * target.height);
  // RGBA: what WebGL reads, and the renderbuffer's own format.
  glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, target.upsideDown.data());
  for (int y = 0; y < target.height; ++y) {
    const unsigned char* in = target.upsideDown.data() + width * 4 * (target.height - 1 - y);
    unsigned char* to = out.data() + row * y;
    for (size_t x = 0; x < width; ++x) std::copy_n(in + 4 * x, 3, to + 3 * x);
  }
}

}  // namespace platform
