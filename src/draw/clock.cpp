// Time: the millisecond clock the scenes read and the monotonic clock that
// paces Flip, each the platform's own or the one a platform hook installs.
#include "clock.h"

#include "draw/draw.h"
#include "draw/platform.h"

int Millisecs() {
  if (const auto& clock = CurrentPlatformHooks().clock) return clock();
  return layer::SystemMillisecs();
}

double MonotonicSeconds() {
  const auto& now = CurrentPlatformHooks().monotonicNow;
  return now ? now() : layer::SystemSeconds();
}

void WaitUntil(double deadline) {
  if (const auto& wait = CurrentPlatformHooks().waitUntil) {
    wait(deadline);
  } else {
    layer::SystemWaitUntil(deadline);
  }
}
