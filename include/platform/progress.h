// Where the demo is, published for whoever watches it from outside: the
// scene that plays and the counts of Flips and presented frames (on X11 the
// window property _DEMO_PROGRESS; in the browser the page's attributes).
#pragma once

// The scene now playing, published with the last counts.
void MarkScene(int scene);

namespace platform {

// Publish the scene set by MarkScene with these counts of Flips and presents.
void PublishProgress(long flips, long presents);

}  // namespace platform
