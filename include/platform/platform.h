// The platform seam: every service the demo takes from its platform that a
// test or a tool replaces, in one record, so the same demo code runs without
// a display, on a scripted or virtual clock, with scripted Escape hits,
// handing every presented frame to a sink. The demo itself installs nothing:
// an empty member means the platform's own service.
//
// Usage:
//   PlatformHooks hooks;
//   hooks.headless = hooks.silentAudio = true;     // before CreateGraphics
//   hooks.clock = [] { return t; };                // the scenes' millisecond clock
//   hooks.frameSink = [](const FrameView& f) { ... };
//   SetPlatformHooks(hooks);
//   ...
//   ResetPlatformHooks();
#pragma once

#include <functional>

// One presented picture: rows top to bottom, 3 bytes (RGB) per pixel.
struct FrameView {
  const unsigned char* rgb;
  int width;
  int height;
  long index;  // 1 for the picture of the first Flip, 2 for the second, ...
};

// The end of one Flip.
struct FlipEvent {
  long index;  // 1 for the first Flip
  bool shown;  // it presented a frame (false: the frame was skipped)
};

// How the display draws: through OpenGL's fixed-function pipeline on a
// compatibility context, or through vertex buffers and shaders on an OpenGL
// 3.3 core context (what OpenGL ES 3.0 and WebGL 2 also have). Both draw the
// same pictures. BrowserShader is the shader backend as the browser build
// runs it, placing line ends and rounding colours itself, so that its
// arithmetic can be checked here against the fixed pipeline's. Auto is the
// demo's own choice: the one DEMO_GL names, or else the shaders where the
// driver runs them and the fixed pipeline where it does not
// (platform/backend.h).
enum class GLBackend { Auto, Fixed, Shader, BrowserShader };

struct PlatformHooks {
  // No window: a hidden offscreen display (read when the display opens).
  bool headless = false;
  // The drawing backend (read when the display opens).
  GLBackend gl = GLBackend::Auto;
  // No audio device: the music loads and plays unheard (read when the audio
  // output opens, at the first LoadSound).
  bool silentAudio = false;
  // With headless: pace Flip to 60 Hz and skip frames to keep up, as on a desktop.
  bool paced = false;
  // The millisecond clock the scenes read.
  std::function<int()> clock;
  // Seconds on the monotonic clock that paces Flip, and the wait for a moment on it.
  std::function<double()> monotonicNow;
  std::function<void(double deadline)> waitUntil;
  // Escape hits added to the keyboard's at each poll.
  std::function<int()> escapeHits;
  // Frames to draw nothing in, by the index of the Flip that would present
  // them (1 for the first frame); they run every scene step and are not shown.
  std::function<bool(long flip)> skip;
  // The pixels of every presented frame, at its Flip.
  std::function<void(const FrameView&)> frameSink;
  // The end of every Flip, shown or skipped.
  std::function<void(const FlipEvent&)> onFlip;
};

// Install the hooks, replacing all of them; a new skip hook applies from the
// frame now being drawn, so set it between frames.
void SetPlatformHooks(PlatformHooks hooks);
// The hooks in force.
const PlatformHooks& CurrentPlatformHooks();
// Back to the platform's own services.
void ResetPlatformHooks();

// Thrown out of Flip or KeyHit when the window is closed or the process is
// asked to end (Ctrl+C, SIGTERM): the demo unwinds and exits cleanly.
struct DemoQuit {};

// Make the directory that holds the running executable the current one, so
// data/ beside it is found wherever the program was started from. When it
// cannot, one warning on stderr names the directory and the cause.
bool ChangeToExecutableDirectory();

