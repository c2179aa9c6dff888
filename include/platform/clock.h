// The platform's own clocks, which the platform hooks may stand in for:
// milliseconds that wrap like a 32-bit counter, seconds on a monotonic clock,
// and the wait for a moment on it. Safe to call from any thread.
#pragma once

namespace platform {

int SystemMillisecs();
double SystemSeconds();
void SystemWaitUntil(double deadline);

}  // namespace platform
