// The desktop's display: an SDL window with an OpenGL context (compatibility
// for the fixed backend, 3.3 core for the shader ones) and the render target,
// shown on the window letterboxed at 4:3.
#include "platform/display.h"

#include <SDL2/SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <cstring>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "../shared.h"
#include "gl_functions.h"
#include "x11window.h"

namespace platform {
namespace {

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool headless = false;
  bool hideMouse = false;  // asked for once, kept for every display after
};

Display display;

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

bool Fail(std::string& error, const std::string& why) {
  error = why;
  CloseDisplay();
  return false;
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

bool DisplayOpen() { return display.window != nullptr; }
bool DisplayHeadless() { return display.headless; }

bool OpenDisplay(int width, int height, bool fullScreen, GLBackend gl, std::string& error, bool* noContext) {
  CloseDisplay();
  if (noContext) *noContext = false;
  const PlatformHooks& hooks = CurrentPlatformHooks();
  const bool headless = hooks.headless;
#if !defined(_WIN32)
  // Headless: no window at all, a context of EGL's own. SDL's offscreen driver
  // has no OpenGL on Windows, where a hidden window's context does instead
  // (everything is drawn into the render target, never the window).
  if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
#endif
  // Our programs have their own main, not SDL's (which Windows would want).
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Fail(error, std::string("no display available (") + SDL_GetError() + ")");
  // Without a desktop SDL falls back to drivers that show nothing; the demo
  // would then play unseen, so that counts as no display unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  if (!headless && invisible && !(asked && std::strstr(asked, driver)))
    return Fail(error, "no display available (no X11 or Wayland desktop to open a window on)");

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const bool core = gl != GLBackend::Fixed;
  if (core) {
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
  } else if (fullScreen) {
    windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  display.window = SDL_CreateWindow("demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    windowFlags);
  if (!display.window) return Fail(error, std::string("cannot open a window (") + SDL_GetError() + ")");
  if (windowFlags & SDL_WINDOW_FULLSCREEN_DESKTOP) CoverScreen(display.window);
  display.context = SDL_GL_CreateContext(display.window);
#if defined(__SANITIZE_ADDRESS__)
  // Also when the context fails: the driver has loaded, and may have allocated.
  PinDriverLibraries();
#endif
  if (!display.context) {
    if (noContext) *noContext = true;
    const char* what = core ? "cannot create an OpenGL 3.3 core context (" : "cannot create an OpenGL context (";
    return Fail(error, what + std::string(SDL_GetError()) + ")");
  }
  const std::string missing = LoadGLFunctions(core);
  if (!missing.empty()) {
    if (noContext) *noContext = core;  // as good as no 3.3 context: the fixed pipeline may still do
    return Fail(error, "the OpenGL driver lacks " + missing);
  }
  display.headless = headless;
  if (!CreateTarget(width, height, error)) return Fail(error, error);

  if (display.hideMouse) SDL_ShowCursor(SDL_DISABLE);
  ResetProgress();
  if (!headless) WatchWindow(display.window);
  ResetInput();
  // The first presents (both buffers black) go out without waiting.
  if (!headless) SDL_GL_SetSwapInterval(0);
  return true;
}

double PacePresents(int hertz) {
  const double period = 1.0 / (hertz > 0 ? hertz : 60);
  if (display.headless || !display.window) return period;
  const int interval = MatchingSwapInterval(hertz);
  if (interval > 0 && SDL_GL_SetSwapInterval(interval) == 0) {
    // The retrace paces the loop; the wait stays as a slightly looser cap
    // for when presents stop blocking (a hidden or minimised window).
    return period * 0.99;
  }
  SDL_GL_SetSwapInterval(1);
  return period;
}

void MakeContextCurrent() {
  if (display.context) SDL_GL_MakeCurrent(display.window, display.context);
}

void CloseDisplay() {
  WatchWindow(nullptr);
  if (display.context) {
    SDL_GL_MakeCurrent(display.window, display.context);
    DestroyTarget();
    SDL_GL_DeleteContext(display.context);
  }
  if (display.window) SDL_DestroyWindow(display.window);
  const bool wasOpen = display.window != nullptr;
  const bool hideMouse = display.hideMouse;
  display = Display();
  display.hideMouse = hideMouse;
  if (wasOpen || SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void PresentTarget() {
  if (!display.window || display.headless) return;
  // What the window really shows, which SDL misreports for a full-screen
  // window that nothing made full-screen.
  int shownWidth = 0, shownHeight = 0;
  ShownSize(display.window, shownWidth, shownHeight);
  ShowTarget(shownWidth, shownHeight);
  SDL_GL_SwapWindow(display.window);
}

void HideMouse() {
  display.hideMouse = true;
  if (display.window) SDL_ShowCursor(SDL_DISABLE);
}

void Shutdown() {
  CloseAudio();
  CloseDisplay();
  display = Display();
  SDL_Quit();
}

}  // namespace platform
