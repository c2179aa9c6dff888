// The browser's display: a WebGL 2 context on the page's canvas and the
// render target, shown on the canvas letterboxed at 4:3. The canvas covers
// the page; its drawing buffer follows its size in device pixels. The browser
// shows what was drawn when the demo next yields to it (at Flip's wait).
#include "platform/display.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "../shared.h"

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";

struct Display {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool headless = false;
};

Display display;

EM_JS(void, HideCursor, (), { document.getElementById('canvas').style.cursor = 'none'; });

bool Fail(std::string& error, const std::string& why) {
  error = why;
  CloseDisplay();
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
  PresentTarget();
  return EM_FALSE;
}

}  // namespace

bool DisplayOpen() { return display.context != 0; }
bool DisplayHeadless() { return display.headless; }

bool OpenDisplay(int width, int height, bool, GLBackend, std::string& error, bool*) {
  CloseDisplay();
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
    return Fail(error, "this browser offers no WebGL 2");
  }
  emscripten_webgl_make_context_current(display.context);
  display.headless = CurrentPlatformHooks().headless;
  if (!CreateTarget(width, height, error)) return Fail(error, error);
  ResetProgress();
  ResetInput();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  return true;
}

// The browser's animation frames pace the loop: Flip waits for the one
// nearest its slot on the 60 Hz schedule, whatever the display's rate.
double PacePresents(int hertz) { return 1.0 / (hertz > 0 ? hertz : 60); }

void MakeContextCurrent() {
  if (display.context) emscripten_webgl_make_context_current(display.context);
}

void CloseDisplay() {
  if (display.context) {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_webgl_make_context_current(display.context);
    DestroyTarget();
    emscripten_webgl_destroy_context(display.context);
  }
  display = Display();
}

void Shutdown() {
  CloseAudio();
  CloseDisplay();
}

void PresentTarget() {
  if (!display.context || display.headless) return;
  int shownWidth = 0, shownHeight = 0;
  FitCanvas(shownWidth, shownHeight);
  ShowTarget(shownWidth, shownHeight);
}

void HideMouse() { HideCursor(); }

}  // namespace platform
