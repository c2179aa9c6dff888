// What the display offers beyond the 2D layer's operations (draw.h): reading
// the target back, waiting for the renderer, naming it, resetting the layer's
// state for tests, and publishing the demo's progress for whoever watches it.
#pragma once

#include <string>
#include <vector>

// Copy the target as it is now: rows top to bottom, RGB.
void ReadTarget(std::vector<unsigned char>& rgb);
// Wait until everything drawn so far is really drawn (for timing the renderer).
void FinishDrawing();
// The OpenGL renderer, as the driver names it; empty without a display.
std::string RendererName();
// Put the layer's OpenGL state and the drawing state back to the values the
// display opened with, as CreateGraphics leaves them (for tests).
void ResetDrawingState();
// The scene now playing, published on the demo's window with the counts of
// Flips and presented frames, for tools and tests that watch the demo from
// outside (on X11: the window property _DEMO_PROGRESS).
void MarkScene(int scene);
