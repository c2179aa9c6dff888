// Keyboard and window events, taken in at every Flip and every Escape poll.
#pragma once

namespace platform {

// Take in all pending window-system events; throws DemoQuit when the window is
// closed or the process is asked to end.
void PumpEvents();
// Forget counted hits and window state (a new display).
void ResetInput();
// True while the window is minimised or hidden.
bool WindowHidden();
// Escape presses since the last call (with those the hooks add); events are
// taken in first.
int TakeEscapeHits();

}  // namespace platform
