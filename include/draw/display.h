// What the display offers beyond the 2D layer's operations (draw.h): reading
// the target back, waiting for the renderer, naming it, resetting the layer's
// state for tests, and shutting everything down.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// Copy the target as it is now: rows top to bottom, RGB.
void ReadTarget(std::vector<unsigned char>& rgb);
// Wait until everything drawn so far is really drawn (for timing the renderer).
void FinishDrawing();
// The OpenGL renderer, as the driver names it; empty without a display.
std::string RendererName();
// The backend the open display draws with (Auto without a display).
GLBackend DrawingBackend();
// Put the layer's device state and the drawing state back to the values the
// display opened with, as CreateGraphics leaves them (for tests).
void ResetDrawingState();
// Close the display and the audio output, forget every picture and sound and
// the layer's state, and shut the platform down, restoring the desktop: what
// runs next starts as the first run did.
void ShutdownPlatform();
