// Where the demo is, published on its window for whoever watches it from
// outside (its own tests, a capture or streaming tool): on X11 the window
// carries the property _DEMO_PROGRESS, three 32-bit numbers: the scene that
// plays, the Flips so far and the frames presented so far. Each change is a
// PropertyNotify event, so a watcher waits for events instead of guessing
// with timers. On Windows the window's title names the scene. The demo only
// writes these; nothing reads them back.
#include <SDL2/SDL.h>

#include <cstdio>

#include "../shared.h"
#include "x11window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct Published {
  ::Display* display = nullptr;
  ::Window window = 0;
  Atom property = 0;
};

Published published;

}  // namespace

void WatchWindow(SDL_Window* window) {
  published = Published();
  if (!FindX11Window(window, published.display, published.window)) return;
  published.property = XInternAtom(published.display, "_DEMO_PROGRESS", False);
}

void ShowProgress(const Progress& progress, bool) {
  if (!published.display) return;
  const long values[3] = {progress.scene, progress.flips, progress.presents};  // format 32 is passed as longs
  XChangeProperty(published.display, published.window, published.property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), 3);
  XFlush(published.display);
}

#elif defined(_WIN32)

// Windows has no window property that any watcher can read; the title is
// read by all (Wine gives it to the X window as its name). It changes with
// the scene only, never per frame, and names the scene and the moment of the
// music it began at (its Flips, 60 a second): "demo: scene 3 at 0:12".
namespace {

SDL_Window* titled = nullptr;

}  // namespace

void WatchWindow(SDL_Window* window) { titled = window; }

void ShowProgress(const Progress& progress, bool sceneChanged) {
  if (!titled || !sceneChanged) return;
  char title[64];
  const long seconds = progress.flips / 60;
  std::snprintf(title, sizeof title, "demo: scene %ld at %ld:%02ld", progress.scene, seconds / 60, seconds % 60);
  SDL_SetWindowTitle(titled, title);
}

#else

void WatchWindow(SDL_Window*) {}
void ShowProgress(const Progress&, bool) {}

#endif

}  // namespace platform
