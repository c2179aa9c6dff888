// The X11 side of the window: its real size, and covering the screen on a
// server with no window manager. Elsewhere SDL's own answers stand.
#include "x11window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

bool FindX11Window(SDL_Window* window, ::Display*& display, unsigned long& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

void ShownSize(SDL_Window* window, int& width, int& height) {
  ::Display* display = nullptr;
  ::Window id = 0, root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (FindX11Window(window, display, id) && XGetGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth)) {
    width = int(w);
    height = int(h);
    return;
  }
  SDL_GL_GetDrawableSize(window, &width, &height);
}

void CoverScreen(SDL_Window* window) {
  ::Display* display = nullptr;
  ::Window id = 0;
  SDL_Rect screen;
  if (!FindX11Window(window, display, id) ||
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0)
    return;
  // A window manager is the one client that redirects the root's children's
  // requests to itself; the server reports the union of every client's mask.
  XWindowAttributes root;
  if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root) ||
      (root.all_event_masks & SubstructureRedirectMask))
    return;
  XMoveResizeWindow(display, id, screen.x, screen.y, unsigned(screen.w), unsigned(screen.h));
  XRaiseWindow(display, id);
  XSync(display, False);
}

#else

bool FindX11Window(SDL_Window*, _XDisplay*&, unsigned long&) { return false; }
void ShownSize(SDL_Window* window, int& width, int& height) { SDL_GL_GetDrawableSize(window, &width, &height); }
void CoverScreen(SDL_Window*) {}

#endif

}  // namespace platform
