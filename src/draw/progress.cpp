// Where the demo is, published on its window for whoever watches it from
// outside (its own tests, a capture or streaming tool): on X11 the window
// carries the property _DEMO_PROGRESS, three 32-bit numbers: the scene that
// plays, the Flips so far and the frames presented so far. Each change is a
// PropertyNotify event, so a watcher waits for events instead of guessing
// with timers. The demo only writes it; nothing reads it back.
#include <SDL2/SDL.h>

#include "draw/display.h"
#include "draw/schedule.h"
#include "progress.h"
#include "x11window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct Published {
  ::Display* display = nullptr;
  ::Window window = 0;
  Atom property = 0;
};
Published published;
#endif

long scene = 0;

}  // namespace

namespace layer {

void WatchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  published = Published();
  if (!FindX11Window(window, published.display, published.window)) return;
  published.property = XInternAtom(published.display, "_DEMO_PROGRESS", False);
#else
  (void)window;
#endif
}

void PublishProgress(long flips, long presents) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!published.display) return;
  const long values[3] = {scene, flips, presents};  // format 32 is passed as longs
  XChangeProperty(published.display, published.window, published.property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), 3);
  XFlush(published.display);
#else
  (void)flips;
  (void)presents;
#endif
}

}  // namespace layer

void MarkScene(int number) {
  scene = number;
  layer::PublishProgress(FlipCount(), PresentCount());
}
