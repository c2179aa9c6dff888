// The X side of the watcher: the demo's window found among the root's
// children, its _DEMO_PROGRESS property (or its name) read at every change, keys sent
// through the XTEST extension, and the screen read back from the root window.
#include "watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>

struct DemoWindow::State {
  ::Display* display = nullptr;
  ::Window window = 0;
  Atom progressAtom = 0;
  KeyCode escape = 0;
  Progress progress;
  long escapePresses = 0;
  int width = 0, height = 0;

  // Read the property, if the window has it yet; else the scene and the
  // whole second of music it began at from the window's name, as the Windows
  // build publishes them ("demo: scene 3 at 0:12", seen here through Wine):
  // the Flips then count those seconds, and the presents stay 0.
  bool ReadProgress(::Window w) { return ReadProperty(w) || ReadName(w); }

  bool ReadName(::Window w) {
    char* name = nullptr;
    long scene = 0, minutes = 0, seconds = 0;
    char end = 0;
    const bool ok = XFetchName(display, w, &name) && name &&
                    std::sscanf(name, "demo: scene %ld at %ld:%ld%c", &scene, &minutes, &seconds, &end) == 3;
    if (name) XFree(name);
    if (ok) progress = Progress{scene, (minutes * 60 + seconds) * 60, 0};
    return ok;
  }

  bool ReadProperty(::Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(display, w, progressAtom, 0, 3, False, XA_CARDINAL, &type, &format, &items, &after,
                                 &data) == Success &&
              type == XA_CARDINAL && format == 32 && items == 3;
    if (ok) {
      const long* v = reinterpret_cast<const long*>(data);
      progress = Progress{v[0], v[1], v[2]};
    }
    if (data) XFree(data);
    return ok;
  }

  // Take this window as the demo's, from its current size on.
  void Found(::Window w) {
    window = w;
    XWindowAttributes a;
    if (XGetWindowAttributes(display, w, &a)) width = a.width, height = a.height;
  }

  // Watch a new top-level window; it is the demo's once it carries the property.
  void Consider(::Window w) {
    if (window) return;
    XSelectInput(display, w, PropertyChangeMask | KeyPressMask | StructureNotifyMask);
    if (ReadProgress(w)) Found(w);
  }

  void Handle(const XEvent& e) {
    switch (e.type) {
      case CreateNotify:
        Consider(e.xcreatewindow.window);
        break;
      case PropertyNotify:
        if ((e.xproperty.atom == progressAtom || e.xproperty.atom == XA_WM_NAME) &&
            (!window || e.xproperty.window == window) &&
            ReadProgress(e.xproperty.window) && !window)
          Found(e.xproperty.window);
        break;
      case ConfigureNotify:
        if (e.xconfigure.window == window) width = e.xconfigure.width, height = e.xconfigure.height;
        break;
      case KeyPress:
        if (e.xkey.window == window && e.xkey.keycode == escape) ++escapePresses;
        break;
      case DestroyNotify:
        if (e.xdestroywindow.window == window) window = 0;
        break;
      default:
        break;
    }
  }

  // The server takes the event `delay` ms after the one before, so that its
  // time stamp differs: a release and a press with the same stamp look like
  // the server's own auto-repeat and count as one press.
  void Key(bool down, unsigned long delay = 0) {
    XTestFakeKeyEvent(display, escape, down ? True : False, delay);
    XSync(display, False);
  }
};

namespace {

// A window that goes away between its creation and our first request about it
// is no fault of the demo's: such errors are ignored instead of ending the test.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

// Wait up to `seconds` for the connection to have something to read.
void AwaitInput(::Display* display, double seconds) {
  if (XPending(display)) return;
  const int fd = ConnectionNumber(display);
  fd_set read;
  FD_ZERO(&read);
  FD_SET(fd, &read);
  timeval wait{long(seconds), long((seconds - double(long(seconds))) * 1e6)};
  select(fd + 1, &read, nullptr, nullptr, &wait);
}

// One colour channel of a pixel, scaled to 8 bits.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0, bits = 0;
  while (!((mask >> shift) & 1)) ++shift;
  while ((mask >> (shift + bits)) & 1) ++bits;
  const unsigned long value = (pixel & mask) >> shift;
  return bits >= 8 ? (unsigned char)(value >> (bits - 8)) : (unsigned char)(value * 255 / ((1ul << bits) - 1));
}

}  // namespace

DemoWindow::DemoWindow(const std::string& name) : state_(new State) {
  State& s = *state_;
  s.display = XOpenDisplay(name.c_str());
  if (!s.display) return;
  XSetErrorHandler(IgnoreErrors);
  s.progressAtom = XInternAtom(s.display, "_DEMO_PROGRESS", False);
  s.escape = XKeysymToKeycode(s.display, XK_Escape);
  const ::Window root = DefaultRootWindow(s.display);
  XSelectInput(s.display, root, SubstructureNotifyMask);
  ::Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(s.display, root, &rootReturn, &parent, &children, &count))
    for (unsigned i = 0; i < count; ++i) s.Consider(children[i]);
  if (children) XFree(children);
  XSync(s.display, False);
}

DemoWindow::~DemoWindow() {
  if (state_->display) XCloseDisplay(state_->display);
}

bool DemoWindow::connected() const { return state_->display != nullptr; }
bool DemoWindow::found() const { return state_->window != 0; }
const Progress& DemoWindow::progress() const { return state_->progress; }
long DemoWindow::escapePresses() const { return state_->escapePresses; }
int DemoWindow::width() const { return state_->width; }
int DemoWindow::height() const { return state_->height; }

void DemoWindow::Pump(double seconds) {
  State& s = *state_;
  if (!s.display) return;
  AwaitInput(s.display, seconds);
  while (XPending(s.display)) {
    XEvent e;
    XNextEvent(s.display, &e);
    s.Handle(e);
  }
}

void DemoWindow::PressEscape() { state_->Key(true); }
void DemoWindow::ReleaseEscape() { state_->Key(false); }
void DemoWindow::TapEscape() {
  state_->Key(true, 5);
  state_->Key(false);
}

void DemoWindow::Unmap() {
  if (!state_->window) return;
  XUnmapWindow(state_->display, state_->window);
  XSync(state_->display, False);
}

void DemoWindow::Map() {
  if (!state_->window) return;
  XMapWindow(state_->display, state_->window);
  XSync(state_->display, False);
}

void DemoWindow::Close() {
  State& s = *state_;
  if (!s.window) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = s.window;
  e.xclient.message_type = XInternAtom(s.display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(s.display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(s.display, s.window, False, NoEventMask, &e);
  XSync(s.display, False);
}

bool DemoWindow::ReadScreen(ScreenImage& image) {
  State& s = *state_;
  if (!s.display) return false;
  const ::Window root = DefaultRootWindow(s.display);
  XWindowAttributes a;
  if (!XGetWindowAttributes(s.display, root, &a)) return false;
  XImage* shown = XGetImage(s.display, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!shown) return false;
  image.width = a.width;
  image.height = a.height;
  image.rgb.resize(size_t(a.width) * size_t(a.height) * 3);
  unsigned char* out = image.rgb.data();
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long pixel = XGetPixel(shown, x, y);
      *out++ = Channel(pixel, shown->red_mask);
      *out++ = Channel(pixel, shown->green_mask);
      *out++ = Channel(pixel, shown->blue_mask);
    }
  XDestroyImage(shown);
  return true;
}

bool AwaitWindowManager(const std::string& name, double seconds) {
  ::Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  // A window manager redirects the root's children's requests to itself; the
  // server reports the union of every client's event mask on the root. Its
  // start-up sets properties and makes windows there, so wait for those.
  const ::Window root = DefaultRootWindow(display);
  XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool managed = false;
  while (!managed && std::chrono::steady_clock::now() < until) {
    XWindowAttributes a;
    managed = XGetWindowAttributes(display, root, &a) && (a.all_event_masks & SubstructureRedirectMask);
    if (!managed) AwaitInput(display, 0.05);
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
    }
  }
  XCloseDisplay(display);
  return managed;
}
