// The platform's display: a window (or the page's canvas) with an OpenGL
// context, and the render target that stands for its back buffer. The 2D
// layer opens and closes it (CreateGraphics, CloseGraphics) and draws into
// the target through the drawing device; the platform shows the target on the
// window, letterboxed at 4:3, and reads it back.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Open a window of width x height (covering the screen when fullScreen) with
// an OpenGL context for the backend gl (not Auto), current, and a
// width x height RGBA target bound for drawing. False, with the reason in
// error and nothing left open, when it cannot; then *noContext (when given)
// tells whether it was the OpenGL context that could not be made.
bool OpenDisplay(int width, int height, bool fullScreen, GLBackend gl, std::string& error, bool* noContext = nullptr);
// Once the display has shown its first frames: keep presents to one every
// 1/hertz s where the display's retrace can. Returns the shortest time Flip
// is to leave between presents (a little less than the period where the
// retrace already paces them).
double PacePresents(int hertz);
// Make the display's context current (before freeing what was made in it).
void MakeContextCurrent();
// Close the window and its context; safe to call when none is open.
void CloseDisplay();

// True while a display is open.
bool DisplayOpen();
// True when the display is the hidden headless one.
bool DisplayHeadless();
// The target's size in pixels.
int TargetWidth();
int TargetHeight();
// Show the target on the window, scaled to fit its real size at 4:3 with
// black bars. Everything drawn must have reached OpenGL first.
void PresentTarget();
// The target's pixels: rows top to bottom, RGB. Everything drawn must have
// reached OpenGL first.
void ReadTargetRows(std::vector<unsigned char>& rgb);
// Close the display and the audio output, forget what was asked of them, and
// shut the platform's libraries down, restoring the desktop.
void Shutdown();
// Hide the mouse pointer over the display, now and on every display opened later.
void HideMouse();

}  // namespace platform
