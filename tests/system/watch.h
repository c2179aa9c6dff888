// Watching the real demo on an X server from outside, as a person at the
// keyboard would use it: its window, the progress it publishes there (the
// scene, the Flips and the presented frames), the keys, window changes and
// close requests a person or a desktop sends, and what the screen shows. Kept
// apart from the tests because the X headers define macros that clash with
// GoogleTest.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Progress {
  long scene = 0;     // 0 until scene 1 starts
  long flips = 0;     // Flips so far, skipped frames included
  long presents = 0;  // frames presented so far
};

// The screen's pixels as shown, rows top to bottom, RGB.
struct ScreenImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
};

// Wait up to `seconds` for a window manager to manage the display's windows.
bool AwaitWindowManager(const std::string& display, double seconds);

class DemoWindow {
 public:
  // Connect to the display and watch for the demo's window to appear.
  explicit DemoWindow(const std::string& display);
  ~DemoWindow();
  bool connected() const;

  // Take in what the server has sent, waiting up to `seconds` for the first
  // event to arrive when none is pending.
  void Pump(double seconds);

  bool found() const;  // the demo's window exists
  const Progress& progress() const;
  // The demo's window's size as last configured (0 x 0 before it is found).
  int width() const;
  int height() const;
  // Escape key presses the demo's window received, the server's auto-repeats
  // included.
  long escapePresses() const;

  void PressEscape();
  void ReleaseEscape();
  void TapEscape();
  void Unmap();
  void Map();
  // Ask the window to close, as a desktop does for Alt+F4 or its close button.
  void Close();
  // Read back the whole screen (the root window) as it is shown now.
  bool ReadScreen(ScreenImage& image);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
