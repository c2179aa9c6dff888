// The device the layer and the effects draw through, and what the driver says
// of itself.
#include <stdexcept>

#include "gfx/backends.h"
#include "gl.h"

namespace gfx {
namespace {

std::unique_ptr<Device> current;

}  // namespace

Device& Current() {
  if (!current) throw std::logic_error("no drawing device: no display is open (CreateGraphics opens one)");
  return *current;
}

bool HasCurrent() { return current != nullptr; }

void SetCurrent(std::unique_ptr<Device> device) { current = std::move(device); }

void Finish() {
  if (current) current->Flush();
  glFinish();
}

std::string RendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace gfx
