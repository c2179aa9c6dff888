// Time: the millisecond clock the scenes read and the monotonic clock that
// paces Flip, each the system's or the one a platform hook installs.
#include "clock.h"

#include <time.h>

#include "draw/draw.h"
#include "draw/platform.h"

namespace {

double SystemSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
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

}  // namespace

int Millisecs() {
  if (const auto& clock = CurrentPlatformHooks().clock) return clock();
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  unsigned long long ms = (unsigned long long)now.tv_sec * 1000ull + (unsigned long long)now.tv_nsec / 1000000ull;
  return int((unsigned)ms);  // wraps like a 32-bit counter
}

double MonotonicSeconds() {
  const auto& now = CurrentPlatformHooks().monotonicNow;
  return now ? now() : SystemSeconds();
}

void WaitUntil(double deadline) {
  if (const auto& wait = CurrentPlatformHooks().waitUntil) {
    wait(deadline);
  } else {
    SystemWaitUntil(deadline);
  }
}
