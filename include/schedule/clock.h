// The monotonic time that paces Flip: the platform's own clock, or the one a
// platform hook installs (a virtual clock in tests and tools).
#pragma once

// Seconds on the monotonic clock.
double MonotonicSeconds();
// Sleep until the monotonic clock reaches the deadline.
void WaitUntil(double deadline);
