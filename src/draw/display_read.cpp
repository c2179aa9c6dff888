// What the display offers beyond presenting, the same on every platform:
// reading the target back, waiting for the renderer, naming it, and resetting
// the layer's state.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#endif

#include "draw/display.h"
#include "gfx.h"
#include "layer.h"
#include "target.h"

void ResetDrawingState() {
  if (layer::DisplayOpen()) layer::ResetLayerState(layer::TargetWidth(), layer::TargetHeight());
}

void ReadTarget(std::vector<unsigned char>& rgb) {
  if (!layer::DisplayOpen()) {
    rgb.clear();
    return;
  }
  layer::ReadTargetRows(rgb);
}

void FinishDrawing() {
  if (!layer::DisplayOpen()) return;
  gfx::Current().Flush();
  glFinish();
}

std::string RendererName() {
  const GLubyte* name = layer::DisplayOpen() ? glGetString(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}
