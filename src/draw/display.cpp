// The display: an SDL window with an OpenGL context (compatibility for the
// fixed backend, 3.3 core for the shader one), and an 800 x 600 render
// target that stands for the back buffer, shown on the window letterboxed at
// 4:3 and read back for the frame sink.
#include "draw/display.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/platform.h"
#include "gfx.h"
#include "input.h"
#include "layer.h"
#include "pacing.h"
#include "progress.h"
#include "target.h"
#include "x11window.h"

namespace {

struct GLFramebufferApi {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
  PFNGLCLEARBUFFERFVPROC ClearBufferfv;
};

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLFramebufferApi gl{};
  GLuint framebuffer = 0, renderbuffer = 0;
  int width = 0, height = 0;
  bool headless = false;
  std::vector<unsigned char> upsideDown;  // read-back rows, bottom row first
};

Display display;
bool hideMouse = false;
std::string lastError;

#if defined(__SANITIZE_ADDRESS__)
// Leak checking runs at exit, after the OpenGL driver's libraries have been
// unloaded, which leaves their allocations with no module name to suppress
// them by. Sanitizer builds keep those libraries loaded to the end.
void PinDriverLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        for (const char* part : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libglapi", "libgallium", "libLLVM"})
          if (name && std::strstr(name, part)) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#endif

bool Fail(const std::string& why) {
  lastError = why;
  CloseGraphics();
  return false;
}

template <typename T>
bool Load(T& slot, const char* name) {
  slot = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
  return slot != nullptr;
}

bool LoadFramebufferApi(GLFramebufferApi& gl) {
  return Load(gl.GenFramebuffers, "glGenFramebuffers") && Load(gl.BindFramebuffer, "glBindFramebuffer") &&
         Load(gl.DeleteFramebuffers, "glDeleteFramebuffers") && Load(gl.GenRenderbuffers, "glGenRenderbuffers") &&
         Load(gl.BindRenderbuffer, "glBindRenderbuffer") && Load(gl.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
         Load(gl.RenderbufferStorage, "glRenderbufferStorage") &&
         Load(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
         Load(gl.CheckFramebufferStatus, "glCheckFramebufferStatus") && Load(gl.BlitFramebuffer, "glBlitFramebuffer") &&
         Load(gl.ClearBufferfv, "glClearBufferfv");
}

// Swap interval that gives one present per 1/hertz s on this display, or 0
// when its refresh rate is not a whole multiple of hertz.
int MatchingSwapInterval(int hertz) {
  SDL_DisplayMode mode;
  int index = SDL_GetWindowDisplayIndex(display.window);
  if (hertz <= 0 || index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  int interval = (mode.refresh_rate + hertz / 2) / hertz;
  if (interval < 1 || std::abs(mode.refresh_rate - interval * hertz) > 1) return 0;
  return interval;
}

}  // namespace

namespace layer {

bool DisplayOpen() { return display.window != nullptr; }
bool DisplayHeadless() { return display.headless; }
int TargetWidth() { return display.width; }
int TargetHeight() { return display.height; }

void PresentTarget() {
  if (!display.window || display.headless) return;
  gfx::Current().Flush();
  GLFramebufferApi& gl = display.gl;
  // What the window really shows, which SDL misreports for a full-screen
  // window that nothing made full-screen.
  int dw = 0, dh = 0;
  ShownSize(display.window, dw, dh);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLfloat black[4] = {0, 0, 0, 1};
  gl.ClearBufferfv(GL_COLOR, 0, black);
  if (dw > 0 && dh > 0) {
    long w = dw, h = long(dw) * display.height / display.width;
    if (h > dh) h = dh, w = long(dh) * display.width / display.height;
    GLint x = GLint((dw - w) / 2), y = GLint((dh - h) / 2);
    gl.BlitFramebuffer(0, 0, display.width, display.height, x, y, x + GLint(w), y + GLint(h), GL_COLOR_BUFFER_BIT,
                       GL_LINEAR);
  }
  SDL_GL_SwapWindow(display.window);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, display.framebuffer);
}

void ReadTargetRows(std::vector<unsigned char>& out) {
  const size_t row = size_t(display.width) * 3;
  display.upsideDown.resize(row * display.height);
  out.resize(row * display.height);
  gfx::Current().Flush();
  glReadPixels(0, 0, display.width, display.height, GL_RGB, GL_UNSIGNED_BYTE, display.upsideDown.data());
  for (int y = 0; y < display.height; ++y)
    std::copy_n(display.upsideDown.data() + row * (display.height - 1 - y), row, out.data() + row * y);
}

}  // namespace layer

// The display is always the OpenGL one, double-buffered; the flags add nothing.
void SelectGLDriver(int) {}

void HideMouse() {
  hideMouse = true;
  if (display.window) SDL_ShowCursor(SDL_DISABLE);
}

const std::string& GraphicsError() { return lastError; }

bool CreateGraphics(int width, int height, int depth, int hertz, int flags) {
  CloseGraphics();
  lastError.clear();
  (void)flags;  // the display is always double-buffered
  const bool headless = CurrentPlatformHooks().headless;
  if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Fail(std::string("no display available (") + SDL_GetError() + ")");
  // Without a desktop SDL falls back to drivers that show nothing; the demo
  // would then play unseen, so that counts as no display unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  if (!headless && invisible && !(asked && std::strstr(asked, driver)))
    return Fail("no display available (no X11 or Wayland desktop to open a window on)");

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const GLBackend backend = CurrentPlatformHooks().gl;
  const bool shaders = backend != GLBackend::Fixed;
  if (shaders) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  }

  Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (headless) {
    windowFlags |= SDL_WINDOW_HIDDEN;
  } else if (depth != 0) {
    windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  display.window = SDL_CreateWindow("demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    windowFlags);
  if (!display.window) return Fail(std::string("cannot open a window (") + SDL_GetError() + ")");
  if (windowFlags & SDL_WINDOW_FULLSCREEN_DESKTOP) layer::CoverScreen(display.window);
  display.context = SDL_GL_CreateContext(display.window);
  if (!display.context) return Fail(std::string("cannot create an OpenGL context (") + SDL_GetError() + ")");
  if (!LoadFramebufferApi(display.gl)) return Fail("the OpenGL driver offers no framebuffer objects");
#if defined(__SANITIZE_ADDRESS__)
  PinDriverLibraries();
#endif

  GLFramebufferApi& gl = display.gl;
  display.headless = headless;
  display.width = width;
  display.height = height;
  gl.GenRenderbuffers(1, &display.renderbuffer);
  gl.BindRenderbuffer(GL_RENDERBUFFER, display.renderbuffer);
  // RGBA although nothing reads its alpha: copies from it into the RGBA
  // feedback textures then need no conversion (Mesa's software renderer takes
  // a slow path for RGB to RGBA, about five times the cost of a copy).
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl.GenFramebuffers(1, &display.framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, display.renderbuffer);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return Fail("the OpenGL driver cannot render into an 800 x 600 RGBA target");

  if (shaders) {
    std::string why;
    std::unique_ptr<gfx::Device> device = gfx::MakeShaderDevice(
        &why, backend == GLBackend::BrowserShader ? gfx::kBrowserShaderOptions : gfx::ShaderOptions{});
    if (!device) return Fail("the OpenGL driver cannot run the demo's shaders (" + why + ")");
    gfx::SetCurrent(std::move(device));
  } else {
    gfx::SetCurrent(gfx::MakeFixedDevice());
  }

  if (hideMouse) SDL_ShowCursor(SDL_DISABLE);
  if (!headless) layer::WatchWindow(display.window);
  layer::ResetInput();
  layer::ResetLayerState(width, height);

  // Both buffers start black: clear and present twice without waiting.
  if (!headless) SDL_GL_SetSwapInterval(0);
  for (int i = 0; i < 2; ++i) {
    Cls();
    layer::PresentTarget();
  }

  const double period = 1.0 / (hertz > 0 ? hertz : 60);
  double waitPeriod = period;
  if (!headless) {
    int interval = MatchingSwapInterval(hertz);
    if (interval > 0 && SDL_GL_SetSwapInterval(interval) == 0) {
      // The retrace paces the loop; the wait stays as a slightly looser cap
      // for when presents stop blocking (a hidden or minimised window).
      waitPeriod = period * 0.99;
    } else {
      SDL_GL_SetSwapInterval(1);
    }
  }
  layer::StartSchedule(hertz > 0 && (!headless || CurrentPlatformHooks().paced), period, waitPeriod);
  return true;
}

void CloseGraphics() {
  layer::WatchWindow(nullptr);
  if (display.context) {
    SDL_GL_MakeCurrent(display.window, display.context);
    gfx::SetCurrent(nullptr);  // the shader device frees its buffers and program here
    if (display.framebuffer) display.gl.DeleteFramebuffers(1, &display.framebuffer);
    if (display.renderbuffer) display.gl.DeleteRenderbuffers(1, &display.renderbuffer);
    SDL_GL_DeleteContext(display.context);
  }
  if (display.window) SDL_DestroyWindow(display.window);
  bool wasOpen = display.window != nullptr;
  display = Display();
  if (wasOpen || SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
