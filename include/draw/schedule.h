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
