// The demo's window as the X server sees it, for what SDL cannot be trusted
// with there: a full-screen window on a server without a window manager is
// never made full-screen by anyone, yet SDL reports the screen's size for it.
// Declared without the X headers, whose macros and names clash with ours.
#pragma once

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace platform {

// The window's X connection and window id; false when it is no X11 window.
bool FindX11Window(SDL_Window* window, _XDisplay*& display, unsigned long& id);

// The size in pixels of what the window really shows: its X window's own size
// on X11, SDL's drawable size elsewhere.
void ShownSize(SDL_Window* window, int& width, int& height);

// Make a full-screen window cover its screen where no window manager does it
// (a kiosk or a bare X server); with a window manager, leave it to that.
void CoverScreen(SDL_Window* window);

// Publish the demo's progress on this window from now on (nullptr: nowhere).
void WatchWindow(SDL_Window* window);

}  // namespace platform
