// The monotonic time that paces Flip and times loading: the platform's own
// clock, or the one a platform hook installs.
#pragma once

// Seconds on the monotonic clock.
double MonotonicSeconds();
// Sleep until the monotonic clock reaches the deadline: a coarse sleep that
// stops short of it, then a spin for the last stretch.
void WaitUntil(double deadline);

namespace layer {

// The platform's own clocks, behind the hooks: milliseconds that wrap like a
// 32-bit counter, seconds on a monotonic clock, and the wait for a moment on it.
int SystemMillisecs();
double SystemSeconds();
void SystemWaitUntil(double deadline);

}  // namespace layer
