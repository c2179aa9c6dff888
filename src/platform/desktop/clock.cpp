// The desktop's clocks: CLOCK_MONOTONIC, and a wait that sleeps, then spins.
#include "platform/clock.h"

#include <time.h>

namespace platform {

double SystemSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int SystemMillisecs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned long long ms = (unsigned long long)now.tv_sec * 1000ull + (unsigned long long)now.tv_nsec / 1000000ull;
  return int((unsigned)ms);  // wraps like a 32-bit counter
}

void SystemWaitUntil(double deadline) {
  // The kernel's sleep can overshoot by a millisecond or more, so it is only
  // trusted up to 1 ms before the deadline; the rest is a spin.
  for (;;) {
    double left = deadline - SystemSeconds();
    if (left <= 0) return;
    if (left > 0.001) {
      double sleep = left - 0.001;
      timespec ts{time_t(sleep), long((sleep - double(time_t(sleep))) * 1e9)};
      nanosleep(&ts, nullptr);
    }
  }
}

}  // namespace platform
