// What the desktop and the browser platforms share: the window's input as
// their events leave it, the render target and its letterboxed present, and
// the progress record each publishes in its own way.
#pragma once

#include <string>
#include <vector>

namespace platform {

// ---- input --------------------------------------------------------------------

// Counted since the last poll or reset.
struct Input {
  int escapeHits = 0;
  bool hidden = false;
};
Input& InputState();
// The platform's own part of a reset: listen for the events it needs.
void ListenForInput();

// ---- the target ------------------------------------------------------------------

// Where a target of this size is shown in a window of this size: scaled to
// fit at its own aspect, centred, with black bars; pixels from the window's
// lower left corner.
struct Letterbox {
  int x, y, width, height;
};
Letterbox FitTarget(int targetWidth, int targetHeight, int shownWidth, int shownHeight);

// Make the width x height RGBA render target in the current context and bind
// it for drawing; false with the reason when the driver cannot.
bool CreateTarget(int width, int height, std::string& error);
// Free it (its context current); safe when there is none.
void DestroyTarget();
// Clear the window's own framebuffer to black and draw the target into it,
// letterboxed into shownWidth x shownHeight; the target stays bound for drawing.
void ShowTarget(int shownWidth, int shownHeight);

// ---- progress -------------------------------------------------------------------

struct Progress {
  long scene = 0;
  long flips = 0;
  long presents = 0;
};
// Start again from nothing (a new display).
void ResetProgress();
// Publish the record as the platform does; sceneChanged when MarkScene changed it.
void ShowProgress(const Progress& progress, bool sceneChanged);

}  // namespace platform
