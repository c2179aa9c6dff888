// The frame schedule seen from outside: which frames are shown. A frame is
// everything drawn from just after one Flip up to the next. On a renderer too
// slow for 60 frames a second Flip skips frames to stay on the 60 Hz schedule;
// a skip hook (platform.h) skips the frames a tool does not want. A skipped
// frame runs the scenes as always, but the drawing operations and effects
// issue no drawing (the state operations still apply), and its Flip presents
// nothing.
#pragma once

// True while the frame being drawn will not be shown.
bool DrawingSkipped();
// Number of Flips since the display opened (the presents of CreateGraphics do not count).
long FlipCount();
// Number of frames presented since the display opened.
long PresentCount();

namespace schedule {

// Start a new schedule (a display has opened): no Flips yet, presents paced
// to one every `period` seconds when `paced`, waiting at least `waitPeriod`
// between presents.
void Start(bool paced, double period, double waitPeriod);
// Forget the schedule (the display has closed).
void Stop();
// A Flip begins: its index (1 for the first) and whether its frame is shown.
struct FlipStart {
  long index;
  bool shown;
};
FlipStart BeginFlip();
// The rest of the Flip with this index: wait for its slot and present the
// frame through `present` when it is shown, note how late it came, and
// decide whether the next frame is drawn.
void EndFlip(long flip, int sync, void (*present)());

}  // namespace schedule
