// Which frames are shown. A frame is everything drawn from just after one Flip
// up to the next. On a renderer too slow for 60 frames a second Flip skips
// frames to stay on the 60 Hz schedule (see pacer.h); the capture tool skips
// the frames before the ones it wants. A skipped frame runs the scenes as
// always, but the drawing operations and effects issue no drawing (the state
// operations still apply), and its Flip presents nothing.
//
// Usage (tests and tools):
//   SetSkipPolicy([](long flip) { return flip < 500; });  // fast-forward
//   SetPacing(true); SetFlipHook([](long, bool shown) { if (shown) t += 0.040; });
//   SetMonotonicClock({[] { return t; }, [](double d) { t = std::max(t, d); }});
//                                        // a slow renderer on a virtual clock
#pragma once

#include <functional>

// True while the frame being drawn will not be shown.
bool DrawingSkipped();

// Skip every frame for which skip(k) is true, k being the index of the Flip
// that would present it (1 for the first frame), from the frame now being
// drawn on: set it between frames.
void SetSkipPolicy(std::function<bool(long flip)> skip);

// Pace presents to 60 Hz and skip frames to keep up, as on a desktop; the
// headless display does neither unless this turns it on.
void SetPacing(bool on);

// Called at the end of every Flip, shown or skipped, with its index (1 for
// the first) and whether it presented a frame.
void SetFlipHook(std::function<void(long flip, bool shown)> hook);

// Number of frames presented since the display opened.
long PresentCount();

// The monotonic time that paces Flip, in seconds, and the wait for a moment
// on it. Either left empty means the system's own (CLOCK_MONOTONIC, a sleep
// and a short spin).
struct MonotonicClock {
  std::function<double()> now;
  std::function<void(double deadline)> waitUntil;
};
void SetMonotonicClock(MonotonicClock clock);
