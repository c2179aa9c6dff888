// The demo's progress published on its window (see MarkScene in display.h).
#pragma once

struct SDL_Window;

namespace layer {

// Publish on this window from now on (nullptr: nowhere).
void WatchWindow(SDL_Window* window);
// Publish the scene set by MarkScene with these counts of Flips and presents.
void PublishProgress(long flips, long presents);

}  // namespace layer
