// The browser's display: a WebGL 2 context on the page's canvas, drawn
// through the shader backend, and an 800 x 600 render target that stands for
// the back buffer, shown on the canvas letterboxed at 4:3. The canvas covers
// the page; its drawing buffer follows its size in device pixels. The browser
// shows what was drawn when the demo next yields to it (at Flip's wait).
#include "draw/display.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <memory>

#include "../gfx.h"
#include "../input.h"
#include "../layer.h"
#include "../pacing.h"
#include "../target.h"
#include "draw/draw.h"
#include "draw/platform.h"

namespace {

constexpr const char* kCanvas = "#canvas";

struct Display {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  GLuint framebuffer = 0, renderbuffer = 0;
  int width = 0, height = 0;
  bool headless = false;
  std::vector<unsigned char> upsideDown;  // read-back rows, bottom row first, RGBA
};

Display display;
std::string lastError;

EM_JS(void, HideCursor, (), { document.getElementById('canvas').style.cursor = 'none'; });

bool Fail(const std::string& why) {
  lastError = why;
  CloseGraphics();
  return false;
}

// Give the canvas's drawing buffer its size on the page in device pixels.
void FitCanvas(int& width, int& height) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  width = int(cssWidth * ratio + 0.5);
  height = int(cssHeight * ratio + 0.5);
  int now[2] = {0, 0};
  emscripten_get_canvas_element_size(kCanvas, &now[0], &now[1]);
  if (now[0] != width || now[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);
}

// A new window size shows the target again at once, so a still follows the
// window as the playing demo does at its next Flip.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  layer::PresentTarget();
  return EM_FALSE;
}

}  // namespace

namespace layer {

bool DisplayOpen() { return display.context != 0; }
bool DisplayHeadless() { return display.headless; }
int TargetWidth() { return display.width; }
int TargetHeight() { return display.height; }

void PresentTarget() {
  if (!display.context || display.headless) return;
  gfx::Current().Flush();
  int dw = 0, dh = 0;
  FitCanvas(dw, dh);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLfloat black[4] = {0, 0, 0, 1};
  glClearBufferfv(GL_COLOR, 0, black);
  if (dw > 0 && dh > 0) {
    long w = dw, h = long(dw) * display.height / display.width;
    if (h > dh) h = dh, w = long(dh) * display.width / display.height;
    GLint x = GLint((dw - w) / 2), y = GLint((dh - h) / 2);
    glBlitFramebuffer(0, 0, display.width, display.height, x, y, x + GLint(w), y + GLint(h), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, display.framebuffer);
}

void ReadTargetRows(std::vector<unsigned char>& out) {
  const size_t width = size_t(display.width), row = width * 3;
  display.upsideDown.resize(width * 4 * display.height);
  out.resize(row * display.height);
  gfx::Current().Flush();
  // WebGL reads RGBA bytes only.
  glReadPixels(0, 0, display.width, display.height, GL_RGBA, GL_UNSIGNED_BYTE, display.upsideDown.data());
  for (int y = 0; y < display.height; ++y) {
    const unsigned char* in = display.upsideDown.data() + width * 4 * (display.height - 1 - y);
    unsigned char* to = out.data() + row * y;
    for (size_t x = 0; x < width; ++x) std::copy_n(in + 4 * x, 3, to + 3 * x);
  }
}

}  // namespace layer

// The canvas is always double-buffered WebGL; the flags add nothing.
void SelectGLDriver(int) {}

void HideMouse() { HideCursor(); }

const std::string& GraphicsError() { return lastError; }

bool CreateGraphics(int width, int height, int, int hertz, int) {
  CloseGraphics();
  lastError.clear();
  const bool headless = CurrentPlatformHooks().headless;

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  display.context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (display.context <= 0) {
    display.context = 0;
    return Fail("this browser offers no WebGL 2");
  }
  emscripten_webgl_make_context_current(display.context);
  display.headless = headless;
  display.width = width;
  display.height = height;

  glGenRenderbuffers(1, &display.renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, display.renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &display.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, display.renderbuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return Fail("WebGL cannot render into an 800 x 600 RGBA target");

  // The browser has no fixed-function pipeline: always the shader backend,
  // taking the desktop rasteriser's line ends and rounding itself, so that the
  // page shows the desktop's frames.
  std::string why;
  std::unique_ptr<gfx::Device> device = gfx::MakeShaderDevice(&why, gfx::kBrowserShaderOptions);
  if (!device) return Fail("WebGL cannot run the demo's shaders (" + why + ")");
  gfx::SetCurrent(std::move(device));

  layer::ResetInput();
  layer::ResetLayerState(width, height);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  Cls();
  layer::PresentTarget();

  // The browser's animation frames pace the loop: Flip waits for the one
  // nearest its slot on the 60 Hz schedule, whatever the display's rate.
  const double period = 1.0 / (hertz > 0 ? hertz : 60);
  layer::StartSchedule(hertz > 0 && (!headless || CurrentPlatformHooks().paced), period, period);
  return true;
}

void CloseGraphics() {
  if (display.context) {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_webgl_make_context_current(display.context);
    gfx::SetCurrent(nullptr);  // the shader device frees its buffers and program here
    if (display.framebuffer) glDeleteFramebuffers(1, &display.framebuffer);
    if (display.renderbuffer) glDeleteRenderbuffers(1, &display.renderbuffer);
    emscripten_webgl_destroy_context(display.context);
  }
  display = Display();
}
